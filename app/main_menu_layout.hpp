#pragma once
// Where the main menu puts its panels, buttons and lobby rows, computed from the display size alone so that it
// can be checked at any resolution. Every scaled margin, width and height is truncated before it is added.
#include <SFML/Graphics/Rect.hpp>

#include <cstddef>
#include <optional>

namespace rz {

struct MainMenuLayout {
    int margin = 0;         // floor(50 sx)
    int buttonWidth = 0;    // floor(300 sx)
    int buttonHeight = 0;   // floor(75 sy)
    int buttonMargin = 0;   // floor(30 sy)
    int leftPanelWidth = 0; // floor(600 sx)
    sf::FloatRect quitButton, statsButton, playButton;
    sf::FloatRect listPanel;
    sf::FloatRect cardPanel;
    float rowHeight = 0.0f; // 48 sy
    float sx = 1.0f, sy = 1.0f;
};

MainMenuLayout mainMenuLayout(float width, float height, float sx, float sy);

// The top of lobby row `index` (rows start 7 units below the panel's top).
float lobbyRowTop(const MainMenuLayout& layout, std::size_t index);
// The row's hit area: the panel's width, 48 sy high, one unit below the row's top.
sf::FloatRect lobbyRowArea(const MainMenuLayout& layout, std::size_t index);
// The row under the scaled pointer, if any, among `rowCount` rows.
std::optional<std::size_t> lobbyRowAt(const MainMenuLayout& layout, std::size_t rowCount, int mouseX, int mouseY);

} // namespace rz
