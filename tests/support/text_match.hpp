#pragma once
// Reading a short text off the real client's screen without OCR: the candidates are drawn here the way the client
// draws them (same font file, size, style and colour), and the one whose pixels agree best with the screen wins.
// Needs an OpenGL context in the test process (useHeadlessDisplay()).
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rz::test {

struct TextLook {
    std::string font; // a name under build/assets/font, without its extension ("arial", "acens")
    unsigned size = 16;
    sf::Uint32 style = 0; // sf::Text::Style bits
    sf::Color colour = sf::Color::White;
    int tolerance = 60; // per channel, for a pixel to count as the text's
};

struct TextMatch {
    std::string text;
    double mismatch = 1.0; // differing pixels over the pixels of both, 0 for a perfect match
};

// The candidate that `area` of `screen` shows: the pixels near the text's colour, cropped to their bounds, against
// each candidate drawn alone and cropped the same way. Nothing when the area holds no pixel of that colour.
std::optional<TextMatch> closestText(const sf::Image& screen, sf::IntRect area, const TextLook& look,
                                     const std::vector<std::string>& candidates);

} // namespace rz::test
