// The lobby chat: the inbox drained into the history, the newest lines at the bottom, the line being typed below
// them, and a pulsing outline while the chat has focus.
#include "app/lobby_panels.hpp"

#include "app/frame_state.hpp"
#include "app/widgets.hpp"
#include "app/lobby_screen_logic.hpp"
#include "net/lobby_state.hpp"
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "resources/asset_store.hpp"
#include "resources/platform.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>

#include <cmath>

namespace rz {

namespace {

struct SenderLabel {
    std::string name;
    sf::Color colour;
};

SenderLabel senderLabel(const std::string& sender)
{
    if (isServerSender(sender))
        return {"SERVER", ServerChatColour};
    const UserLookup lookup = lookUpUser(sender);
    if (lookup.pending)
        return {sender, PendingRankColour}; // the account name until its profile lands
    return {lookup.user->displayName, getRankColour(lookup.user->rank, lookup.user->username)};
}

// A slow pulse between two blues, about one beat a second.
sf::Color focusColour()
{
    const double seconds = static_cast<double>(monotonicNanoseconds()) / 1e9;
    const float wave = static_cast<float>(0.5 + 0.5 * std::sin(seconds * 6.0));
    return sf::Color(static_cast<std::uint8_t>(40 + 60 * wave), static_cast<std::uint8_t>(160 + 95 * wave), 255,
                     static_cast<std::uint8_t>(140 + 115 * wave));
}

} // namespace

void drawLobbyChat(sf::RenderTarget& target, const LobbyLayout& layout)
{
    LobbyState& lobby = lobbyState();
    lobby.chatInbox.drainInto(lobby.chatHistory);

    const sf::FloatRect& box = layout.chat;
    drawHeading(target, layout, "Lobby Chat", box.left, box.top);
    drawPanel(target, box);
    const FrameState& frame = frameState();
    if (frame.chatActive) {
        sf::RectangleShape outline({box.width - 4.0f, box.height - 4.0f});
        outline.setPosition(box.left + 2.0f, box.top + 2.0f);
        outline.setFillColor(sf::Color::Transparent);
        outline.setOutlineThickness(3.0f);
        outline.setOutlineColor(focusColour());
        target.draw(outline);
    }

    const float s = layout.sy;
    const float lineStep = 24.0f * s;
    const unsigned characterSize = static_cast<unsigned>(18.0f * s);
    const float left = box.left + 16.0f * layout.sx;
    const float inputTop = box.top + box.height - 16.0f * s - lineStep;
    const std::size_t rows = static_cast<std::size_t>(std::max(0.0f, (inputTop - box.top - 20.0f * s) / lineStep));

    const std::vector<ChatLine> lines = lobby.chatHistory.newestLines(rows);
    float y = inputTop - lineStep * static_cast<float>(lines.size());
    const sf::Font& font = getFont("zrnic_rg");
    for (const ChatLine& line : lines) {
        const SenderLabel sender = senderLabel(line.sender);
        sf::Text label("[ " + sender.name + " ]", font, characterSize);
        label.setFillColor(sender.colour);
        drawShadowedText(target, label, {left, y}, {0.0f, 2.0f});
        sf::Text text(line.text, font, characterSize);
        drawShadowedText(target, text, {left + label.getLocalBounds().width + 8.0f, y}, {0.0f, 2.0f});
        y += lineStep;
    }

    drawImage("ui/separator", box.left + 8.0f, inputTop - 6.0f * s, box.width - 16.0f, -1, 128);
    std::string typed = frame.chatInput;
    if (frame.chatActive && (monotonicNanoseconds() / 500000000) % 2 == 0)
        typed += "_"; // a blinking caret while typing
    if (!typed.empty()) {
        sf::Text input(typed, font, characterSize);
        drawShadowedText(target, input, {left, inputTop}, {0.0f, 2.0f});
    }
}

} // namespace rz
