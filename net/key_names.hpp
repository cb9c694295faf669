#pragma once
// Keyboard keys by the names the window library gives its key values ("W", "Up", "Numpad8", "LBracket"), and
// the X key symbol through which the control thread reads each one. Player settings store keys by these names.
#include <SFML/Window/Keyboard.hpp>

#include <optional>
#include <string>

namespace rz {

// The key of a name, ignoring case; the library's older spellings ("Dash", "Return", "BackSpace") are
// understood too. Nothing for Unknown and for names no key has.
std::optional<sf::Keyboard::Key> keyFromName(const std::string& name);
// The library's current spelling of a key; empty for Unknown or a value out of range.
std::string keyName(sf::Keyboard::Key key);
// The X key symbol the keyboard map is searched for to read the key; 0 when there is none.
unsigned long keySymbolOf(sf::Keyboard::Key key);

} // namespace rz
