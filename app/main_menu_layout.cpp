/*
 * Turns the display size and the two scale ratios into the main menu's rectangles, with every
 * margin and size scaled and truncated to whole units before being combined, and places lobby rows
 * and their hit areas from that layout.
 */
#include "app/main_menu_layout.hpp"

namespace rz {

namespace {
int scaled(float designValue, float scale)
{
    return static_cast<int>(designValue * scale);
}
constexpr int TopBarHeight = 50;
constexpr float FirstRowOffset = 7.0f;
}

// With 1920 x 1080 and sx = sy = 1: margin 50, buttons 300 x 75 at y 975 with x at 750, 1100 and
// 1450, list panel at (750, 80) sized 1120 x 865, card at (50, 80) sized 600 x 970.
MainMenuLayout mainMenuLayout(float width, float height, float sx, float sy)
{
    MainMenuLayout layout;
    layout.sx = sx;
    layout.sy = sy;
    const int m = layout.margin = scaled(50.0f, sx);
    const int bw = layout.buttonWidth = scaled(300.0f, sx);
    const int bh = layout.buttonHeight = scaled(75.0f, sy);
    const int bm = layout.buttonMargin = scaled(30.0f, sy);
    const int lw = layout.leftPanelWidth = scaled(600.0f, sx);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);

    const float buttonY = static_cast<float>(h - bm - bh);
    layout.quitButton =
        sf::FloatRect(static_cast<float>(lw + 3 * m), buttonY, static_cast<float>(bw), static_cast<float>(bh));
    layout.statsButton =
        sf::FloatRect(static_cast<float>(lw + 4 * m + bw), buttonY, static_cast<float>(bw), static_cast<float>(bh));
    layout.playButton =
        sf::FloatRect(static_cast<float>(lw + 5 * m + 2 * bw), buttonY, static_cast<float>(bw), static_cast<float>(bh));
    layout.listPanel =
        sf::FloatRect(static_cast<float>(lw + 3 * m), static_cast<float>(bm + TopBarHeight),
                      static_cast<float>(w - lw - 4 * m), static_cast<float>(h - TopBarHeight - 3 * bm - bh));
    layout.cardPanel = sf::FloatRect(static_cast<float>(m), static_cast<float>(bm + TopBarHeight),
                                     static_cast<float>(lw), static_cast<float>(h - TopBarHeight - 2 * bm));
    layout.rowHeight = 48.0f * sy;
    return layout;
}

// Rows are spaced one rowHeight apart, starting FirstRowOffset below the panel's top.
float lobbyRowTop(const MainMenuLayout& layout, std::size_t index)
{
    return layout.listPanel.top + FirstRowOffset + layout.rowHeight * static_cast<float>(index);
}

sf::FloatRect lobbyRowArea(const MainMenuLayout& layout, std::size_t index)
{
    return sf::FloatRect(layout.listPanel.left, lobbyRowTop(layout, index) + 1.0f, layout.listPanel.width,
                         layout.rowHeight);
}

// Returns the first row whose area holds the point; with zero rows it returns nothing.
std::optional<std::size_t> lobbyRowAt(const MainMenuLayout& layout, std::size_t rowCount, int mouseX, int mouseY)
{
    for (std::size_t index = 0; index < rowCount; ++index)
        if (lobbyRowArea(layout, index).contains(static_cast<float>(mouseX), static_cast<float>(mouseY)))
            return index;
    return std::nullopt;
}

} // namespace rz
