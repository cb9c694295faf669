// The yardstick of the screen benchmark (scripts/bench-screens): what one full-screen, alpha-blended,
// smoothed textured quad costs a frame in a window made as the client makes its own (desktop-sized,
// borderless, vertical sync asked for, the OpenGL context settings of gfxcfg.ini). Any screen that covers
// the window pays at least this much on a renderer that fills pixels on the CPU.
//   full_screen_layer_bench [gfxcfg.ini] [frames]
// Prints "layer <median ms> <p95 ms> <frames> <resident MB>": the last is what such a window alone holds in
// memory once it has drawn, the floor under the client's own figure.
#include "app/graphics_config.hpp"

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Window/Event.hpp>
#include <SFML/System/Clock.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string configPath = argc > 1 ? argv[1] : "gfxcfg.ini";
    const int frames = argc > 2 ? std::max(10, std::atoi(argv[2])) : 120;
    const std::optional<rz::GraphicsConfig> config = rz::loadOrCreateGraphicsConfig(configPath);
    if (!config) {
        std::fprintf(stderr, "cannot read %s\n", configPath.c_str());
        return 1;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    sf::RenderWindow window(desktop, "layer", sf::Style::None, rz::contextSettingsFrom(*config));
    window.setVerticalSyncEnabled(true);

    // A translucent gradient, so that every pixel is blended and sampled with filtering.
    sf::Image image;
    image.create(256, 256);
    for (unsigned y = 0; y < 256; ++y)
        for (unsigned x = 0; x < 256; ++x)
            image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x), static_cast<sf::Uint8>(y), 128, 200));
    sf::Texture texture;
    texture.loadFromImage(image);
    texture.setSmooth(true);
    sf::Sprite layer(texture);
    layer.setScale(static_cast<float>(desktop.width) / 256.0f, static_cast<float>(desktop.height) / 256.0f);

    std::vector<double> times;
    sf::Clock clock;
    const int warmUp = 10;
    for (int frame = 0; frame < warmUp + frames && window.isOpen(); ++frame) {
        sf::Event event;
        while (window.pollEvent(event)) { }
        window.clear(sf::Color::Black);
        window.draw(layer);
        window.display();
        const double ms = clock.restart().asMicroseconds() / 1000.0;
        if (frame >= warmUp)
            times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    std::printf("layer %.2f %.2f %zu %.0f\n", median, p95, times.size(), residentMegabytes());
    return 0;
}
