#pragma once
// A sprite sheet whose frames are copied into a texture of their own on demand.
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace rz {

struct AnimatedSheet {
    const sf::Texture* sheetTexture = nullptr; // asset-store entries, valid for the whole run
    const sf::Image* sheetImage = nullptr;
    sf::Texture frameTexture; // the frame shown now
    bool ready = false;
    std::uint32_t frameWidth = 0, frameHeight = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t currentFrame = 0;
    std::uint32_t frameLeft = 0, frameTop = 0;
};

// Points the sheet at a texture of the asset store (which also decodes its image) and marks it ready.
void loadAnimatedSheet(AnimatedSheet& sheet, const std::string& textureName, std::uint32_t frameWidth,
                       std::uint32_t frameHeight, std::uint32_t frameCount);

// Top-left corner of a frame on a sheet of the given pixel size, laid out in rows; nothing when the sheet is
// empty or no frame fits in a row (never divides by zero).
std::optional<sf::Vector2u> sheetFrameOrigin(sf::Vector2u sheetSize, std::uint32_t frameWidth,
                                             std::uint32_t frameHeight, std::uint32_t frame);

// Shows frame tick modulo the frame count. The grid comes from the decoded image (its pixels are what is
// copied); a sheet whose image is empty keeps its last frame.
void animate(AnimatedSheet& sheet, std::uint32_t tick);

} // namespace rz
