/*
 * Reads and writes the five context values as "key = value" lines and turns them into SFML context
 * settings. loadOrCreateGraphicsConfig reads the file when it opens. Otherwise it writes the
 * defaults there and returns them, so the first start creates the file. contextSettingsFrom then
 * applies to whichever values came back, clamping negatives to 0 before the unsigned fields take
 * them.
 */
#include "app/graphics_config.hpp"

#include "online/text.hpp"

#include <fstream>
#include <istream>
#include <ostream>
#include <vector>

namespace rz {

GraphicsConfig defaultGraphicsConfig()
{
    // Depth 24, stencil 8, antialiasing 16 and OpenGL 3.2, given in GraphicsConfig's field order.
    return GraphicsConfig{24, 8, 16, 3, 2};
}

GraphicsConfig readGraphicsConfig(std::istream& in)
{
    GraphicsConfig config;
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> fields = split(line, "=");
        // A line with no "=" is skipped. When a line splits into more than two parts, only the
        // first two are used.
        if (fields.size() < 2)
            continue;
        const std::string key = trim(fields[0]);
        const std::int32_t value = toIntLenient(trim(fields[1]));
        if (key == "depth")
            config.depth = value;
        else if (key == "stencil")
            config.stencil = value;
        else if (key == "antialiasing")
            config.antialiasing = value;
        else if (key == "major-version")
            config.majorVersion = value;
        else if (key == "minor-version")
            config.minorVersion = value;
    }
    return config;
}

void writeGraphicsConfig(std::ostream& out, const GraphicsConfig& config)
{
    out << "depth = " << config.depth << "\n"
        << "stencil = " << config.stencil << "\n"
        << "antialiasing = " << config.antialiasing << "\n"
        << "major-version = " << config.majorVersion << "\n"
        << "minor-version = " << config.minorVersion << "\n";
}

std::optional<GraphicsConfig> loadOrCreateGraphicsConfig(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (in.is_open())
        return readGraphicsConfig(in);

    const GraphicsConfig defaults = defaultGraphicsConfig();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out.is_open())
        return std::nullopt;
    writeGraphicsConfig(out, defaults);
    out.flush();
    // A failed write or flush returns empty, so the caller never runs on defaults that were not
    // saved.
    if (!out)
        return std::nullopt;
    return defaults;
}

sf::ContextSettings contextSettingsFrom(const GraphicsConfig& config)
{
    auto atLeastZero = [](std::int32_t value) { return static_cast<unsigned int>(value < 0 ? 0 : value); };
    sf::ContextSettings settings;
    settings.depthBits = atLeastZero(config.depth);
    settings.stencilBits = atLeastZero(config.stencil);
    settings.antialiasingLevel = atLeastZero(config.antialiasing);
    settings.majorVersion = atLeastZero(config.majorVersion);
    settings.minorVersion = atLeastZero(config.minorVersion);
    settings.attributeFlags = sf::ContextSettings::Default;
    settings.sRgbCapable = false;
    return settings;
}

} // namespace rz
