// The lobby chat as its update step left it: the shown lines (the newest at the bottom, or further back while
// scrolled), mentions of the local player on a tinted row, the local arrival time when the player asks for it, a
// "new messages" marker while lines arrived out of sight, the line being typed, and a pulsing outline while the
// chat has focus.
#include "app/lobby_panels.hpp"

#include "app/chat_mentions.hpp"
#include "app/frame_state.hpp"
#include "app/lobby_chat.hpp"
#include "app/player_settings.hpp"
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
#include <ctime>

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

const sf::Color MentionTint(255, 200, 0, 70);
const sf::Color StampColour(170, 170, 170);
const sf::Color MarkerColour(255, 200, 0);

// "HH:MM" of the local time at `seconds` since the epoch.
std::string localClock(std::int64_t seconds)
{
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&when, &local))
        return "--:--";
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", local.tm_hour, local.tm_min);
    return text;
}

} // namespace

void drawLobbyChat(sf::RenderTarget& target, const LobbyLayout& layout)
{
    const LobbyState& lobby = lobbyState();
    const LobbyChatView& view = lobbyChatView();
    const bool timestamps = playerSettingsFile().settings().chatTimestamps;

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
    const std::size_t rows = lobbyChatRows(layout);

    // The shown lines from `offset` back, oldest at the top.
    const std::vector<std::size_t>& ages = view.shownAges;
    const std::size_t first = std::min(view.scroll.offset, ages.size());
    const std::size_t count = std::min(rows, ages.size() - first);
    float y = inputTop - lineStep * static_cast<float>(count);
    const sf::Font& font = getFont("zrnic_rg");
    for (std::size_t row = count; row-- > 0;) {
        const std::size_t age = ages[first + row];
        if (age >= lobby.chatHistory.size())
            continue;
        const ChatLine& line = lobby.chatHistory.newest(age);
        if (mentionsLocalUser(line.sender, line.text)) {
            sf::RectangleShape tint({box.width - 16.0f * layout.sx, lineStep});
            tint.setPosition(box.left + 8.0f * layout.sx, y);
            tint.setFillColor(MentionTint);
            target.draw(tint);
        }
        float x = left;
        if (timestamps) {
            sf::Text stamp(localClock(lobby.chatHistory.arrivedAt(age)), font, characterSize);
            stamp.setFillColor(StampColour);
            drawShadowedText(target, stamp, {x, y}, {0.0f, 2.0f});
            x += stamp.getLocalBounds().width + 8.0f;
        }
        const SenderLabel sender = senderLabel(line.sender);
        sf::Text label("[ " + sender.name + " ]", font, characterSize);
        label.setFillColor(sender.colour);
        drawShadowedText(target, label, {x, y}, {0.0f, 2.0f});
        sf::Text text(line.text, font, characterSize);
        drawShadowedText(target, text, {x + label.getLocalBounds().width + 8.0f, y}, {0.0f, 2.0f});
        y += lineStep;
    }
    if (view.scroll.unseen) {
        sf::Text marker("new messages  End", font, characterSize);
        marker.setFillColor(MarkerColour);
        const sf::FloatRect bounds = marker.getLocalBounds();
        const float markerLeft = box.left + box.width - bounds.width - 28.0f * layout.sx;
        sf::RectangleShape backing({bounds.width + 16.0f, lineStep});
        backing.setPosition(markerLeft - 8.0f, inputTop - lineStep - 4.0f * s);
        backing.setFillColor(sf::Color(0, 0, 0, 200));
        target.draw(backing);
        drawShadowedText(target, marker, {markerLeft, inputTop - lineStep - 4.0f * s}, {0.0f, 2.0f});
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
