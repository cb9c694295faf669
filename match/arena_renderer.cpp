/*
 * Draws one frame of the arena from a snapshot in a fixed order. The square and floor go through
 * drawArenaBase's callback. The local marker, players and items then share one SpriteBatch in the
 * world view, followed by two particle layers. Textures and floor geometry live in function-local
 * statics, so they are looked up on first use and reused across frames. visibleTo serves both
 * drawing and emitArenaEffects, which runs earlier in the frame so the particle layers hold this
 * frame's flames. Anything drawn straight to the target flushes the batch first so the drawing
 * order holds.
 */
#include "match/arena_renderer.hpp"

#include "match/arena_base_layer.hpp"
#include "match/emitters.hpp"
#include "match/local_marker.hpp"
#include "match/particle_atlas.hpp"
#include "match/particle_store.hpp"
#include "match/player.hpp"
#include "match/sprite_batch.hpp"
#include "match/wall_relief.hpp"
#include "resources/asset_store.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>
#include <string>

namespace rz {

namespace {

constexpr float Pi = 3.14159265f;
// The cloak sight distances visibleTo uses; the local cloaked Fireball's ring is also drawn at 80.
constexpr float FireballCloakSight = 80.0f;
constexpr float GearletCloakSight = 45.0f;
// A type-5 item shows a beam only while the local Gearlet is closer than 30 units; the beam is 8
// wide and 100 long, starting at the item.
constexpr float BeamReach = 30.0f;
constexpr float BeamWidth = 8.0f;
constexpr float BeamLength = 100.0f;
const sf::Color CloakRingColour(180, 180, 180, 64);
const sf::Color ArenaFill(32, 32, 32, 255);
constexpr float ArenaOutline = 2.0f; // the white outline's width, outside the square

// Asset-store entries the arena uses every frame, looked up once: references into the store never dangle.
struct ArenaTextures {
    const sf::Texture* stoneTile = &getTexture("stonetile");
    const sf::Texture* shield = &getTexture("particle/shield_icon");
    const sf::Texture* beam = &getTexture("particle/beam");
    const sf::Texture* bubble = &getTexture("particle/bubble");
    const sf::Texture* flare = &getTexture("particle/flare_0");
    const sf::Texture* rainbowBubble = &getTexture("particle/rainbowBubble");
    const sf::Texture* mind = &getTexture("particle/mind");
    std::array<const sf::Texture*, wire::TeamCount> characters{&getTexture("character/0"), &getTexture("character/1"),
                                                               &getTexture("character/2"), &getTexture("character/3"),
                                                               &getTexture("character/4")};
};

// A function-local static, so the store is first asked for these textures on the first frame that
// draws, not at program start.
ArenaTextures& textures()
{
    static ArenaTextures loaded;
    return loaded;
}

// Keeps the floor between frames; updateFloorGeometry compares it with the grid to decide whether
// to rebuild.
FloorGeometry& floorGeometry()
{
    static FloorGeometry floor;
    return floor;
}

float distance(sf::Vector2f a, sf::Vector2f b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

const PlayerView* localPlayer(const ArenaSnapshot& snapshot)
{
    // Rejects -1 and any index past the end, so callers only need a null check.
    if (snapshot.localPlayer < 0 || static_cast<std::size_t>(snapshot.localPlayer) >= snapshot.players.size())
        return nullptr;
    return &snapshot.players[static_cast<std::size_t>(snapshot.localPlayer)];
}

void drawArenaSquare(SpriteBatch& batch, const ArenaFrame& frame)
{
    const sf::Vector2f size(frame.side, frame.side);
    // The origin is (0, 0), so the fill's top-left sits at the frame corner.
    batch.quad(nullptr, {frame.x, frame.y}, size, {0.0f, 0.0f}, 0.0f, ArenaFill);
    // A white outline two units wide, outside the square.
    const float t = ArenaOutline;
    // The top and bottom strips run side + 2t so they cover the corners, while the side strips
    // span only the square. For side 520 and t 2, the top strip starts at x - 2 and is 524 wide.
    batch.quad(nullptr, {frame.x - t, frame.y - t}, {frame.side + 2 * t, t}, {0.0f, 0.0f}, 0.0f, sf::Color::White);
    batch.quad(nullptr, {frame.x - t, frame.y + frame.side}, {frame.side + 2 * t, t}, {0.0f, 0.0f}, 0.0f,
               sf::Color::White);
    batch.quad(nullptr, {frame.x - t, frame.y}, {t, frame.side}, {0.0f, 0.0f}, 0.0f, sf::Color::White);
    batch.quad(nullptr, {frame.x + frame.side, frame.y}, {t, frame.side}, {0.0f, 0.0f}, 0.0f, sf::Color::White);
}

void drawFloor(SpriteBatch& batch, const ArenaGrid& grid)
{
    FloorGeometry& floor = floorGeometry();
    const sf::Texture* tile = textures().stoneTile;
    // Reuses last frame's vertex arrays unless the grid or the tile size changed.
    updateFloorGeometry(floor, grid, tile->getSize());
    batch.triangles(tile, floor.plain);
    batch.triangles(tile, floor.walls);
    // Static like the floor, so the relief keeps its triangles between frames and updateWallRelief
    // decides when to redo them.
    static WallRelief relief;
    updateWallRelief(relief, grid);
    batch.triangles(nullptr, relief.triangles);
}

// On the floor, under every player: the ring that shows the local player where they are.
void drawLocalMarker(SpriteBatch& batch, const ArenaSnapshot& snapshot, std::int64_t ageMilliseconds)
{
    // Reused each frame: clear keeps the capacity, so no allocation happens per frame.
    static std::vector<sf::Vertex> ring;
    ring.clear();
    appendLocalMarkerFor(ring, snapshot, ageMilliseconds);
    batch.triangles(nullptr, ring);
}

void drawDockRing(SpriteBatch& batch, const ArenaSnapshot& snapshot, const PlayerView& player)
{
    // Only teams 0 to 4 have a base and a colour; a team number outside them draws no ring.
    const sf::Color* colour = teamColor(player.team);
    if (!colour)
        return;
    static std::vector<sf::Vertex> ring;
    ring.clear();
    // teamBases is indexed by team, which is in range here because teamColor gave a colour.
    const sf::Vector2f base = snapshot.teamBases[static_cast<std::size_t>(player.team)];
    // The white strip is 0.1 wider on each side than the coloured one drawn over it, leaving a
    // thin white edge. Both use the same progress, so their angles line up.
    appendDockRingStrip(ring, base, player.dockProgress, 6.9f, 9.1f, sf::Color::White);
    appendDockRingStrip(ring, base, player.dockProgress, 7.0f, 9.0f, *colour);
    batch.triangles(nullptr, ring);
}

void drawFireball(SpriteBatch& batch, const ArenaSnapshot& snapshot, const PlayerView& fireball)
{
    const PlayerView* local = localPlayer(snapshot);
    // A hidden Fireball draws nothing. A visible one gets no sprite here either, only the sight
    // ring; it is shown by the flame particles emitArenaEffects emits at its position.
    if (!visibleTo(snapshot, fireball))
        return;
    // The ring's radius is the distance within which Gearlets still see the cloaked local
    // Fireball.
    if (local == &fireball && fireball.cloak)
        batch.ring(fireball.position, FireballCloakSight, 1.0f, CloakRingColour);
}

void drawGearlet(sf::RenderTarget& target, SpriteBatch& batch, const ArenaSnapshot& snapshot, const PlayerView& gearlet)
{
    if (!visibleTo(snapshot, gearlet))
        return;
    if (gearlet.invulnerable) {
        batch.flush(); // the glow draws on its own
        drawInvulnerabilityGlow(target, gearlet.position, gearlet.flagZero);
        // Counts the two draws drawInvulnerabilityGlow makes directly on the target.
        matchDrawCalls() += 2;
    }
    if (&gearlet == localPlayer(snapshot) && gearlet.cloak)
        batch.ring(gearlet.position, 30.0f, 1.0f, CloakRingColour);

    const float radius = static_cast<float>(gearlet.radius);
    // Indexed by team, which drawPlayers only passes here for Gearlets.
    const sf::Texture* character = textures().characters[static_cast<std::size_t>(gearlet.team)];
    // A cloaked Gearlet draws at alpha 64 for everyone who still sees it, the local player
    // included.
    const sf::Color tint = gearlet.cloak ? sf::Color(255, 255, 255, 64) : sf::Color::White;
    // Up to three positions: the Gearlet, plus a copy across each edge it is within one radius of,
    // so a Gearlet straddling an edge shows on both sides.
    const WrapCopies copies = wrapCopies(gearlet.position, radius, snapshot.grid);
    for (std::size_t i = 0; i < copies.count; ++i)
        batch.disc(character, copies.positions[i], radius, tint);
    // The shield disc has twice the body's radius and is drawn after every body copy, so it lies
    // on top.
    if (gearlet.shield)
        for (std::size_t i = 0; i < copies.count; ++i)
            batch.disc(textures().shield, copies.positions[i], 2.0f * radius, sf::Color(255, 255, 255, 128));
}

void drawPlayers(sf::RenderTarget& target, SpriteBatch& batch, const ArenaSnapshot& snapshot)
{
    for (const PlayerView& player : snapshot.players) {
        // The docked check comes first, so a docked Fireball also gets only a dock ring, and only
        // while it has lives left.
        if (player.docked) {
            if (player.lives > 0)
                drawDockRing(batch, snapshot, player);
        } else if (player.isFireball()) {
            drawFireball(batch, snapshot, player);
        } else if (player.lives > 0 && player.isGearlet()) {
            drawGearlet(target, batch, snapshot, player);
        }
    }
}

// The beam of a type-5 item points away from a nearby Gearlet, in that Gearlet's colour.
void drawBeam(SpriteBatch& batch, const ArenaSnapshot& snapshot, const Item& item)
{
    const PlayerView* local = localPlayer(snapshot);
    // Only a local, undocked Gearlet under 30 units from the item sees a beam; other viewers and
    // farther Gearlets get none.
    if (!local || !local->isGearlet() || local->docked || distance(local->position, item.position) >= BeamReach)
        return;
    const sf::Vector2f away = item.position - local->position;
    // The quad's origin is its bottom centre, so at 0 degrees it extends up (negative y). Adding
    // 90 to the atan2 angle turns it along `away`. For an item 10 units to the right, atan2 gives
    // 0, the rotation is 90 and the beam extends right.
    const float degrees = std::atan2(away.y, away.x) * 180.0f / Pi + 90.0f;
    const sf::Color colour = *teamColor(local->team);
    const float length = std::hypot(away.x, away.y);
    // A zero-length offset would divide by zero; the fallback keeps farEnd finite.
    const sf::Vector2f direction = length > 0.0f ? away / length : sf::Vector2f(0.0f, -1.0f);
    const sf::Vector2f farEnd = item.position + direction * BeamLength;
    const sf::Vector2f size(BeamWidth, BeamLength);
    const sf::Vector2f origin(BeamWidth / 2.0f, BeamLength);
    batch.quad(textures().beam, item.position, size, origin, degrees, colour);
    // Where the far end leaves the arena, the beam also comes in from the other side.
    const WrapCopies ends = wrapCopies(farEnd, 0.0f, snapshot.grid);
    // Starts at 1 to skip the unshifted position, which the quad above already drew.
    for (std::size_t i = 1; i < ends.count; ++i)
        batch.quad(textures().beam, item.position + (ends.positions[i] - farEnd), size, origin, degrees, colour);
}

void drawItems(SpriteBatch& batch, const ArenaSnapshot& snapshot, const ArenaClock& clock)
{
    const ArenaTextures& t = textures();
    // Wraps at 72 000 ms, where both spins finish whole turns: 0.03 x 72 000 = 2 160 degrees (6
    // turns) and 0.05 x 72 000 = 3 600 degrees (10 turns). The wrap therefore shows no jump.
    const float turn = static_cast<float>(clock.screenMilliseconds % 72000);
    for (const Item& item : snapshot.items) {
        // The beam is queued before the item's own quads, so it draws under them.
        if (item.type == 5)
            drawBeam(batch, snapshot, item);
        // A non-gem item sits in a 14 x 14 bubble placed by its top-left corner. A gem gets a
        // flare and a rainbow bubble spinning opposite ways about their centres.
        if (item.type < wire::FirstGemType) {
            batch.quad(t.bubble, item.position - sf::Vector2f(7.0f, 7.0f), {14.0f, 14.0f}, {0.0f, 0.0f}, 0.0f,
                       sf::Color(255, 255, 255, 200));
        } else {
            batch.quad(t.flare, item.position, {28.0f, 28.0f}, {14.0f, 14.0f}, -0.03f * turn, sf::Color::White);
            batch.quad(t.rainbowBubble, item.position, {18.0f, 16.0f}, {9.0f, 8.0f}, 0.05f * turn,
                       sf::Color(255, 255, 140, 255));
        }
        // Type 0 shows the mind icon. Other types show their own sprite, 12.8 wide for gems and 10
        // otherwise, or no icon when the item has no sprite.
        if (item.type != 0) {
            const float side = item.type >= wire::FirstGemType ? 12.8f : 10.0f;
            if (item.sprite)
                batch.quad(item.sprite, item.position, {side, side}, {side / 2.0f, side / 2.0f}, 0.0f,
                           sf::Color::White);
        } else {
            batch.quad(t.mind, item.position - sf::Vector2f(7.0f, 7.0f), {14.0f, 14.0f}, {0.0f, 0.0f}, 0.0f,
                       sf::Color::White);
        }
    }
}

} // namespace

// Compares addresses, so `player` must be an element of snapshot.players for the viewer to count
// as itself. Boundary distances stay visible: exactly 80 from a Fireball, or exactly 45 from a
// Gearlet. Any other pairing, such as two Gearlets, sees the cloaked player.
bool visibleTo(const ArenaSnapshot& snapshot, const PlayerView& player)
{
    const PlayerView* local = localPlayer(snapshot);
    if (!local || local == &player || !player.cloak)
        return true;
    if (player.isFireball() && local->isGearlet())
        return !(local->docked || distance(local->position, player.position) > FireballCloakSight);
    if (player.isGearlet() && local->isFireball())
        return distance(local->position, player.position) <= GearletCloakSight;
    return true;
}

void emitArenaEffects(const ArenaSnapshot& snapshot, std::int64_t monotonicMilliseconds)
{
    for (const PlayerView& player : snapshot.players) {
        // Docked and hidden players emit nothing, so a Fireball this viewer cannot see leaves no
        // flames on screen.
        if (player.docked || !visibleTo(snapshot, player))
            continue;
        if (player.isFireball())
            emitFireballFlame(player.position, player.cloak ? 64 : 255);
        else if (player.lives > 0 && player.isGearlet() && player.boost && monotonicMilliseconds % 2 == 0)
            emitBoostAfterimage(player.position, player.team, player.radius);
    }
    // Flame points emit every frame, whoever is viewing.
    for (const sf::Vector2f& point : snapshot.flamePoints)
        emitFlamePointFlame(point);
}

void drawArena(sf::RenderTarget& target, const ArenaSnapshot& snapshot, float windowWidth, float windowHeight,
               const ArenaClock& clock)
{
    const ArenaFrame frame = arenaFrame(windowWidth, windowHeight);
    // Saved so the window view is back for the last particle layer and for the caller.
    const sf::View saved = target.getView();
    // The callback gets a square view for the frame and a world view for the floor. Flushing
    // before each setView puts each set of quads under the view it was meant for.
    drawArenaBase(target, snapshot.grid, frame, windowWidth, windowHeight, ArenaOutline,
                  [&](sf::RenderTarget& canvas, const sf::View& square, const sf::View& world) {
                      canvas.setView(square);
                      SpriteBatch base(canvas);
                      drawArenaSquare(base, frame);
                      base.flush();
                      canvas.setView(world);
                      drawFloor(base, snapshot.grid);
                      base.flush();
                  });
    {
        SpriteBatch batch(target);
        // Everything queued from here on is in world units, centred on the arena.
        target.setView(worldView(snapshot.grid, frame, windowWidth, windowHeight));
        // The marker is queued first, so players draw over it.
        drawLocalMarker(batch, snapshot, clock.localMarkerMilliseconds);
        drawPlayers(target, batch, snapshot);
        drawItems(batch, snapshot, clock);
    }
    // The effect layer draws in the world view after the batch's scope has closed. Layer 2 draws
    // after the saved view is restored, in window units.
    matchDrawCalls() += drawParticleLayer(target, EffectLayer);
    target.setView(saved);
    matchDrawCalls() += drawParticleLayer(target, 2);
}

} // namespace rz
