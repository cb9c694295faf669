// Asset generator entry point (skeleton: writes only the placeholder texture for now).
#include <SFML/Graphics/Image.hpp>

#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    const std::string root = argc > 1 ? argv[1] : "assets";
    std::filesystem::create_directories(root + "/texture");
    sf::Image checker;
    checker.create(16, 16);
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
            checker.setPixel(x, y, ((x / 4 + y / 4) % 2) ? sf::Color::Magenta : sf::Color::Black);
    return checker.saveToFile(root + "/texture/_na.png") ? 0 : 1;
}
