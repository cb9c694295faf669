/*
 * Turns each window event into calls on the mouse state, the chat, the settings screen,
 * screenshots and focus handling, while drainEvents polls the window and passes every event
 * through handleEvent. Key presses and key releases take separate paths: presses go to the
 * consumers that take typed input, and releases fire the shortcuts. Focus changes go to
 * onWindowFocusChanged with the settings' window pointer, and only a gained focus also reaches the
 * attention handling.
 */
#include "app/events.hpp"

#include "app/actions.hpp"
#include "app/applied_settings.hpp"
#include "app/attention.hpp"
#include "app/mouse_state.hpp"
#include "app/screenshots.hpp"
#include "app/settings.hpp"
#include "app/settings_screen.hpp"
#include "app/window_mode.hpp"
#include "resources/log.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <exception>

namespace rz {

EventOutcome handleEvent(const sf::Event& event)
{
    switch (event.type) {
    // handleEvent only reports the close, and drainEvents is the one that calls window.close().
    case sf::Event::Closed: return EventOutcome::CloseWindow;
    case sf::Event::MouseButtonPressed: pressMouseButton(mouse(), event.mouseButton.button); break;
    case sf::Event::MouseButtonReleased: releaseMouseButton(mouse(), event.mouseButton.button); break;
    case sf::Event::MouseWheelScrolled:
        // Only the vertical wheel counts. Deltas add up, so several wheel events in one frame give
        // their sum.
        if (event.mouseWheelScroll.wheel == sf::Mouse::VerticalWheel)
            mouse().wheel += event.mouseWheelScroll.delta;
        break;
    case sf::Event::TextEntered: onTextEntered(event.text.unicode); break;
    case sf::Event::KeyPressed:
        onSettingsKeyPressed(event.key.code); // a key being bound on the settings screen
        onChatKeyPressed(event.key.code);     // on press, so that held keys repeat
        break;
    case sf::Event::KeyReleased:
        // Shortcuts act on release only.
        if (event.key.code == sf::Keyboard::F12)
            requestScreenshot();
        else if (event.key.code == sf::Keyboard::Escape)
            onEscapeReleased();
        else if (event.key.code == sf::Keyboard::Enter)
            onEnterReleased();
        else if (event.key.code == sf::Keyboard::Subtract)
            onKeypadMinusReleased();
        break;
    case sf::Event::GainedFocus:
    case sf::Event::LostFocus:
        onWindowFocusChanged(event.type == sf::Event::GainedFocus, Settings::instance().window());
        if (event.type == sf::Event::GainedFocus)
            onAttentionFocusGained();
        logLine(event.type == sf::Event::GainedFocus ? "Window in front" : "Window in the background");
        break;
    case sf::Event::Resized:
        // The pointer is checked, so a resize while the settings hold no window does nothing.
        if (sf::RenderWindow* window = Settings::instance().window())
            onWindowResized(*window, event.size.width, event.size.height);
        break;
    default: break;
    }
    return EventOutcome::Continue;
}

void drainEvents(sf::Window& window)
{
    sf::Event event;
    // The try spans the whole loop, so one handler's exception ends this call's draining rather
    // than skipping only that event.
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
