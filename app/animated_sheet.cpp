/*
 * Cuts one frame at a time out of a decoded sprite-sheet image and uploads it into the sheet's own
 * texture. loadAnimatedSheet must run first: it points the sheet at the asset store's texture and
 * image and records the frame grid. After that, animate picks the frame from the tick,
 * sheetFrameOrigin turns the frame index into a pixel corner, and copyArea copies that rectangle
 * row by row into a buffer that is sent to the frame texture.
 */
#include "app/animated_sheet.hpp"

#include "resources/asset_store.hpp"

#include <algorithm>
#include <vector>

namespace rz {

namespace {

bool empty(const sf::Image* image)
{
    // A null image also counts as empty, so callers never dereference it.
    return !image || image->getSize().x == 0 || image->getSize().y == 0;
}

void copyArea(AnimatedSheet& sheet, const sf::Image& image, sf::Vector2u origin, sf::Vector2u size)
{
    const sf::Vector2u sheetSize = image.getSize();
    // A corner outside the image copies nothing and leaves the frame texture as it was.
    if (origin.x >= sheetSize.x || origin.y >= sheetSize.y)
        return;
    // Clip to the image: a last row or column may be cut short.
    size.x = std::min(size.x, sheetSize.x - origin.x);
    size.y = std::min(size.y, sheetSize.y - origin.y);
    // The texture is re-created only when the clipped size differs; if creation fails, the
    // previous frame stays.
    if (sheet.frameTexture.getSize() != size && !sheet.frameTexture.create(size.x, size.y))
        return;
    std::vector<sf::Uint8> pixels(static_cast<std::size_t>(size.x) * size.y * 4);
    const sf::Uint8* source = image.getPixelsPtr();
    for (unsigned row = 0; row < size.y; ++row) {
        // This is the byte offset of the row's first pixel: four bytes per pixel, with image rows
        // sheetSize.x pixels wide.
        const std::size_t from = (static_cast<std::size_t>(origin.y + row) * sheetSize.x + origin.x) * 4;
        std::copy(source + from, source + from + static_cast<std::size_t>(size.x) * 4,
                  pixels.begin() + static_cast<std::ptrdiff_t>(row) * size.x * 4);
    }
    sheet.frameTexture.update(pixels.data());
}

} // namespace

void loadAnimatedSheet(AnimatedSheet& sheet, const std::string& textureName, std::uint32_t frameWidth,
                       std::uint32_t frameHeight, std::uint32_t frameCount)
{
    sheet.sheetTexture = &getTexture(textureName);
    sheet.sheetImage = &getImage(textureName);
    sheet.frameWidth = frameWidth;
    sheet.frameHeight = frameHeight;
    sheet.frameCount = frameCount;
    sheet.currentFrame = 0;
    sheet.ready = true;
}

std::optional<sf::Vector2u> sheetFrameOrigin(sf::Vector2u sheetSize, std::uint32_t frameWidth,
                                             std::uint32_t frameHeight, std::uint32_t frame)
{
    if (sheetSize.x == 0 || sheetSize.y == 0 || frameWidth == 0)
        return std::nullopt;
    const std::uint32_t perRow = sheetSize.x / frameWidth;
    if (perRow == 0)
        return std::nullopt;
    // For example, a 256-pixel-wide sheet with 64-pixel frames holds 4 per row, so frame 6 starts
    // at (128, frameHeight).
    return sf::Vector2u(frameWidth * (frame % perRow), frameHeight * (frame / perRow));
}

void animate(AnimatedSheet& sheet, std::uint32_t tick)
{
    // With one frame or none, the count becomes 1 and the whole image is copied, whatever the
    // frame size.
    if (sheet.frameCount <= 1) {
        sheet.frameCount = 1;
        if (!empty(sheet.sheetImage))
            copyArea(sheet, *sheet.sheetImage, sf::Vector2u(0, 0), sheet.sheetImage->getSize());
        return;
    }
    // For example, 8 frames at tick 19 show frame 3.
    sheet.currentFrame = tick % sheet.frameCount;
    if (!sheet.ready || empty(sheet.sheetImage))
        return;
    const std::optional<sf::Vector2u> origin =
        sheetFrameOrigin(sheet.sheetImage->getSize(), sheet.frameWidth, sheet.frameHeight, sheet.currentFrame);
    if (!origin)
        return;
    sheet.frameLeft = origin->x;
    sheet.frameTop = origin->y;
    copyArea(sheet, *sheet.sheetImage, *origin, sf::Vector2u(sheet.frameWidth, sheet.frameHeight));
}

} // namespace rz
