#include "app/events.hpp"

#include "app/actions.hpp"
#include "app/mouse_state.hpp"
#include "resources/log.hpp"

#include <SFML/Window/Window.hpp>

#include <exception>

namespace rz {

EventOutcome handleEvent(const sf::Event& event)
{
    switch (event.type) {
    case sf::Event::Closed:
        return EventOutcome::CloseWindow;
    case sf::Event::MouseButtonPressed:
        pressMouseButton(mouse(), event.mouseButton.button);
        break;
    case sf::Event::MouseButtonReleased:
        releaseMouseButton(mouse(), event.mouseButton.button);
        break;
    case sf::Event::TextEntered:
        onTextEntered(event.text.unicode);
        break;
    case sf::Event::KeyReleased:
        // Shortcuts act on release only.
        if (event.key.code == sf::Keyboard::Escape)
            onEscapeReleased();
        else if (event.key.code == sf::Keyboard::Enter)
            onEnterReleased();
        else if (event.key.code == sf::Keyboard::Subtract)
            onKeypadMinusReleased();
        break;
    default:
        break;
    }
    return EventOutcome::Continue;
}

void drainEvents(sf::Window& window)
{
    sf::Event event;
    try {
        while (window.pollEvent(event)) {
            if (handleEvent(event) == EventOutcome::CloseWindow)
                window.close();
        }
    } catch (const std::exception&) {
        logLine("Error in event handling");
    }
}

} // namespace rz
