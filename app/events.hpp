#pragma once
// The window's event table: what each event does to the mouse state, the chat and the shortcuts.
#include <SFML/Window/Event.hpp>

namespace sf {
class Window;
}

namespace rz {

enum class EventOutcome { Continue, CloseWindow };

// One event; every type the table does not list is ignored.
EventOutcome handleEvent(const sf::Event& event);

// Drains the window's queue. A standard exception logs "Error in event handling" and drops the rest of this
// frame's events.
void drainEvents(sf::Window& window);

} // namespace rz
