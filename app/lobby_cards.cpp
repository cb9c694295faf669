// The five player cards: a glass card per slot, a band fading from the slot's colour to black, the ready
// indicator, the name and avatar of the slot's player or "Waiting..." while the slot is empty.
#include "app/lobby_panels.hpp"

#include "app/chat_mutes.hpp"
#include "app/mouse_state.hpp"
#include "app/widgets.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "net/lobby_state.hpp"
#include "online/avatar_cache.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <memory>
#include <optional>

namespace rz {

namespace {

// What a card shows of its player, copied out under the match guard.
struct CardPlayer {
    std::string displayName;
    bool ready = false;
    bool muted = false;
    // Holding the shared pointer keeps the user reachable after slotPlayer's MatchAccess has gone
    // out of scope.
    std::shared_ptr<const User> user;
};

// Empty for a slot past the end of the list, which is how an unfilled slot becomes "Waiting...".
// The bounds check comes before MatchAccess is taken. The name is the account's display name when
// a user is attached and the player's own name otherwise, and mutes are looked up only for
// accounts.
std::optional<CardPlayer> slotPlayer(const PlayerList& players, std::size_t slot)
{
    if (slot >= players.size())
        return std::nullopt;
    const MatchAccess access;
    const Player& player = players[slot];
    CardPlayer card;
    card.user = player.user;
    card.displayName = player.user ? player.user->displayName : player.name;
    card.ready = player.ready;
    card.muted = card.user && accountMuted(card.user->id);
    return card;
}

sf::Color opaque(const SlotRgb& colour, std::uint8_t alpha = 255)
{
    // Each channel is clamped to 0..255 before the cast, so a fade value of 260.4 gives 255
    // instead of wrapping.
    auto byte = [](float value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f)); };
    return sf::Color(byte(colour.r), byte(colour.g), byte(colour.b), alpha);
}

// 0 for an indicator at black, 1 once it has reached its full ready colour.
float indicatorStrength(const SlotRgb& colour)
{
    // Reads the green channel only. A green at half of ReadyIndicatorOn's gives 0.5, and the Ready
    // word is then drawn at half opacity.
    return std::clamp(colour.g / ReadyIndicatorOn.g, 0.0f, 1.0f);
}

void drawCard(sf::RenderTarget& target, const LobbyLayout& layout, const sf::FloatRect& card, const SlotRgb& band,
              const SlotRgb& indicator, const std::optional<CardPlayer>& player)
{
    const float s = layout.sy;
    sf::RectangleShape body({card.width, card.height});
    body.setPosition(card.left, card.top);
    body.setTexture(&getTexture("ui/gray_gradient_2"));
    body.setOutlineThickness(1.0f);
    body.setOutlineColor(sf::Color(200, 200, 200, 160));
    target.draw(body);

    // The band: the slot's colour at the near end, black at the far end.
    sf::VertexArray gradient(sf::TriangleStrip, 4);
    // The near end takes the slot colour at alpha 210 and the far end black at 120. Vertices 0 and
    // 1 lie on the left edge and 2 and 3 on the right, making a strip of two triangles.
    const sf::Color near = opaque(band, 210);
    const sf::Color far(0, 0, 0, 120);
    gradient[0] = sf::Vertex({card.left, card.top}, near);
    gradient[1] = sf::Vertex({card.left, card.top + card.height}, near);
    gradient[2] = sf::Vertex({card.left + card.width, card.top}, far);
    gradient[3] = sf::Vertex({card.left + card.width, card.top + card.height}, far);
    target.draw(gradient);

    // The ready indicator: a bar along the card's right edge.
    sf::RectangleShape mark({10.0f * s, card.height});
    mark.setPosition(card.left + card.width - 10.0f * s, card.top);
    mark.setFillColor(opaque(indicator));
    target.draw(mark);

    // An empty slot draws only the body, the band and the indicator, then centres "Waiting..."
    // vertically.
    if (!player) {
        sf::Text waiting("Waiting...", getFont("arial"), static_cast<unsigned>(28.0f * s));
        waiting.setFillColor(sf::Color(190, 190, 190));
        drawShadowedText(target, waiting, {card.left + 24.0f * s, card.top + (card.height - 34.0f * s) / 2.0f},
                         {1.5f, 2.0f});
        return;
    }

    const float avatarSide = card.height - 20.0f * s;
    if (player->user) {
        // The user's own avatar is used when set, otherwise the cache's avatar for the id. Nothing
        // is drawn while shownAvatar gives null.
        const sf::Texture* avatar =
            shownAvatar(player->user->avatar ? player->user->avatar : getAvatar(player->user->id));
        if (avatar) {
            sf::RectangleShape picture({avatarSide, avatarSide});
            picture.setPosition(card.left + 10.0f * s, card.top + 10.0f * s);
            picture.setTexture(avatar, true);
            picture.setOutlineThickness(1.0f);
            picture.setOutlineColor(sf::Color::Black);
            target.draw(picture);
        }
    }

    // The name starts after the avatar's width whether or not an avatar was drawn, so names line
    // up across the cards.
    const float textLeft = card.left + avatarSide + 24.0f * s;
    sf::Text name(player->displayName, getFont("exo2"), static_cast<unsigned>(30.0f * s));
    name.setStyle(sf::Text::Bold);
    // Long names shrink to fit beside the avatar, short of the ready indicator.
    const float room = card.left + card.width - (player->muted ? 52.0f : 18.0f) * s - textLeft; // clear of the mark
    // The size drops one point at a time and stops at 12, so a very long name can still run past
    // the room.
    while (name.getLocalBounds().width > room && name.getCharacterSize() > 12)
        name.setCharacterSize(name.getCharacterSize() - 1);
    drawShadowedText(target, name, {textLeft, card.top + 12.0f * s}, {1.5f, 2.0f});

    if (player->muted) {
        // A small crossed-out speech mark in the card's top right corner, left of the ready indicator.
        const float side = 26.0f * s;
        const sf::Vector2f corner(card.left + card.width - 10.0f * s - side - 8.0f * s, card.top + 8.0f * s);
        sf::RectangleShape bubble({side, side * 0.7f});
        bubble.setPosition(corner);
        bubble.setFillColor(sf::Color(40, 40, 40, 220));
        bubble.setOutlineThickness(2.0f);
        bubble.setOutlineColor(sf::Color(230, 230, 230));
        target.draw(bubble);
        sf::RectangleShape strike({side * 1.3f, 3.0f * s});
        // The origin is the strike's own centre, and the position is the bubble's centre, so the
        // −35 degree rotation crosses the bubble through its middle.
        strike.setOrigin(side * 0.65f, 1.5f * s);
        strike.setPosition(corner.x + side / 2.0f, corner.y + side * 0.35f);
        strike.setRotation(-35.0f);
        strike.setFillColor(sf::Color(235, 50, 40));
        target.draw(strike);
    }

    const float strength = indicatorStrength(indicator);
    // The word stays while the bar still holds colour after a player unreadies, so it fades out
    // with the bar. Just after readying, while the bar is still black, it is drawn at alpha 0 and
    // appears as the bar fills.
    if (player->ready || strength > 0.0f) {
        sf::Text ready("Ready", getFont("acens"), static_cast<unsigned>(0.18f * card.height));
        ready.setFillColor(sf::Color(255, 200, 0, static_cast<std::uint8_t>(255.0f * strength)));
        ready.setOutlineColor(sf::Color(0, 0, 0, static_cast<std::uint8_t>(160.0f * strength)));
        ready.setOutlineThickness(1.0f);
        ready.setPosition(textLeft, card.top + card.height - 0.18f * card.height - 18.0f * s);
        target.draw(ready);
    }
}

} // namespace

// Only when the right button's state is ButtonReleased does this act. The first card under the
// pointer ends the search, and its account's display name is remembered before the mute is
// toggled. A slot with no account, or no card under the pointer, changes nothing.
void updatePlayerCards(const LobbyLayout& layout)
{
    const MouseState& pointer = mouse();
    if (pointer.buttons[sf::Mouse::Right] != ButtonReleased)
        return;
    const RosterPointer roster = currentRoster();
    for (std::size_t slot = 0; slot < LobbySlotCount; ++slot) {
        if (!insideRect(lobbyCard(layout, static_cast<int>(slot)), static_cast<float>(pointer.scaledX),
                        static_cast<float>(pointer.scaledY)))
            continue;
        const std::optional<CardPlayer> player = slotPlayer(*roster, slot);
        if (player && player->user) {
            rememberAccountName(player->user->id, player->displayName);
            toggleMute(player->user->id);
        }
        return;
    }
}

void drawPlayerCards(sf::RenderTarget& target, const LobbyLayout& layout)
{
    const RosterPointer roster = currentRoster();
    SlotColours& colours = lobbyState().slotColours;
    // Every player is copied out and every ready target set before fade() is called, so fade()
    // sees this frame's targets. Empty slots keep the target they had.
    std::array<std::optional<CardPlayer>, LobbySlotCount> players;
    for (std::size_t slot = 0; slot < LobbySlotCount; ++slot) {
        players[slot] = slotPlayer(*roster, slot);
        if (players[slot])
            colours.setReadyTarget(slot, players[slot]->ready ? ReadyIndicatorOn : SlotBlack);
    }
    const SlotColourSet faded = colours.fade();
    for (std::size_t slot = 0; slot < LobbySlotCount; ++slot)
        drawCard(target, layout, lobbyCard(layout, static_cast<int>(slot)), faded.cards[slot].current,
                 faded.readyIndicators[slot].current, players[slot]);
}

} // namespace rz
