#pragma once
// "gfxcfg.ini": the five OpenGL context settings of the window, read at start or written with defaults.
#include <SFML/Window/ContextSettings.hpp>

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace rz {

struct GraphicsConfig {
    std::int32_t depth = 0;
    std::int32_t stencil = 0;
    std::int32_t antialiasing = 0;
    std::int32_t majorVersion = 0;
    std::int32_t minorVersion = 0;
};

// What the client uses when the file cannot be opened at all.
GraphicsConfig defaultGraphicsConfig();

// Lines "key = value": split at "=" outside quotes and braces, trimmed, lenient integers; later lines win,
// unknown keys are ignored and a missing key stays 0.
GraphicsConfig readGraphicsConfig(std::istream& in);
// Exactly five lines "depth = 24\n" ... "minor-version = 2\n".
void writeGraphicsConfig(std::ostream& out, const GraphicsConfig& config);

// Reads path, or writes the defaults there when it does not open. Empty when it can neither be read nor
// created (the caller ends the process).
std::optional<GraphicsConfig> loadOrCreateGraphicsConfig(const std::string& path);

// Negative values count as 0: the window library would otherwise retry an impossible context for ever.
sf::ContextSettings contextSettingsFrom(const GraphicsConfig& config);

} // namespace rz
