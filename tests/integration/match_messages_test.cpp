// The three match messages as crafted datagrams through the client's real dispatcher: what each key, field and
// event does to the match state, the players, the effect layer and the sounds.
#include "match/match_group.hpp"
#include "match/particle_store.hpp"
#include "match/roster.hpp"
#include "match/sound.hpp"
#include "net/lobby_state.hpp"
#include "resources/asset_store.hpp"
#include "tests/support/match_world.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <thread>

namespace rz {
namespace {

using namespace rz::test;

// A test fixture with one MatchWorld shared by every test in the suite. SetUp resets that world
// before each test instead of building a new one, so no test sees another test's players or match
// state.
class MatchMessages : public ::testing::Test {
protected:
    // The environment variable is set before the world is constructed. Because the overwrite
    // argument is 0, a driver choice already present in the environment is kept.
    static void SetUpTestSuite()
    {
        ::setenv("ALSOFT_DRIVERS", "null", 0); // a real voice for every sound, heard by nobody
        // The world lives from the first test to the last and is deleted in TearDownTestSuite.
        world = new MatchWorld();
    }
    static void TearDownTestSuite()
    {
        delete world;
        world = nullptr;
    }
    // The number beside each name is what later tests read back as that player's team. Only ann
    // and bob get hit and spark particles. fire, newcomer and odd cover the other cases: fire is
    // the only player whose flame code plays a sound, and odd is the player without a team colour.
    void SetUp() override { world->reset({{"ann", 1}, {"bob", 2}, {"fire", 0}, {"newcomer", -1}, {"odd", 7}}); }

    static MatchWorld* world;
};

MatchWorld* MatchMessages::world = nullptr;

// A key the protocol does not use: it carries no body.
constexpr std::int32_t UnusedKey = 5;

// Turns the phase enum into the 32-bit value that the writer's u32 puts on the wire after
// KeyPhase.
std::uint32_t phase(wire::MatchPhase value)
{
    return static_cast<std::uint32_t>(value);
}

// Starts a MatchUpdate for a lobby; the key/value pairs go after it. The default TestLobbyId is
// the lobby these tests treat as current, and updates that name another lobby or none are dropped.
wire::Writer matchUpdate(const std::string& lobbyId = TestLobbyId)
{
    return serverMessage(wire::MatchUpdate, lobbyId);
}

// A failed lookup marks the test as failed but still returns a default Player, so later checks
// report mismatches instead of crashing. The copy is taken while a MatchAccess is alive.
Player playerNamed(const std::string& name)
{
    const FoundPlayer found = findPlayer(name);
    EXPECT_TRUE(found) << name;
    const MatchAccess access;
    return found ? *found : Player();
}

// Reads one MatchState field through a pointer to member, copying it while a MatchAccess is held.
// The check then compares a copy that later deliveries cannot change.
template <typename Field>
Field readState(Field MatchState::*field)
{
    const MatchAccess access;
    return access.state().*field;
}

// ---- MatchUpdate

TEST_F(MatchMessages, EveryKeyOfTheMatchUpdate)
{
    // Each case names the key under test, appends its key and body after the update header, and
    // checks the state once the message has been dispatched.
    struct Case {
        const char* what;
        std::function<void(wire::Writer&)> body;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"1 lobby flag", [](wire::Writer& w) { w.i32(wire::KeyCountdownFlag).boolean(true); },
         [] { EXPECT_TRUE(readState(&MatchState::lobbyFlag)); }},
        {"6 winner", [](wire::Writer& w) { w.i32(wire::KeyWinner).u32(wire::WinnerGearlets); },
         [] { EXPECT_EQ(readState(&MatchState::winner), wire::WinnerGearlets); }},
        {"7 game mode", [](wire::Writer& w) { w.i32(wire::KeyGameMode).u32(wire::GameModeTreasury); },
         [] { EXPECT_EQ(readState(&MatchState::gameMode), wire::GameModeTreasury); }},
        {"9 queue type", [](wire::Writer& w) { w.i32(wire::KeyQueueType).u32(wire::QueueRanked); },
         [] { EXPECT_EQ(readState(&MatchState::queueType), wire::QueueRanked); }},
        {"10 powerups without duplicates",
         [](wire::Writer& w) { w.i32(wire::KeyPowerups).u16(3).u32(3).u32(5).u32(3); },
         [] {
             // The three values 3, 5, 3 become {3, 5}: the repeated value is dropped and the
             // first-seen order is kept.
             EXPECT_EQ(readState(&MatchState::availablePowerups), (std::vector<std::uint32_t>{3, 5}));
         }},
        {"0 grid and spawn points",
         [](wire::Writer& w) {
             // The width is 3 and the height is 2. Six cell bytes follow, one row after another,
             // so cells 1 to 3 are row 0 and cells 4 to 6 are row 1.
             w.i32(wire::KeyGrid).u8(3).u8(2);
             for (std::uint8_t cell = 1; cell <= 6; ++cell)
                 w.u8(cell);
             // After the cells comes the spawn-point count (2), then one i16 x,y pair per point.
             w.u8(2).i16(-30).i16(40).i16(7).i16(-8);
         },
         [] {
             const ArenaGrid grid = readState(&MatchState::grid);
             EXPECT_EQ(grid.width, 3u);
             EXPECT_EQ(grid.height, 2u);
             EXPECT_EQ(grid.cells, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
             // A negative x wraps by the width: x = -1 becomes 2, so cell (2, 1) sits at index 1 *
             // 3 + 2 = 5 and holds 6.
             EXPECT_EQ(grid.cell(-1, 1), 6u);
             EXPECT_EQ(readState(&MatchState::spawnPoints),
                       (std::vector<sf::Vector2f>{{-30.0f, 40.0f}, {7.0f, -8.0f}}));
         }},
        {"0 grid of width 0 is empty", [](wire::Writer& w) { w.i32(wire::KeyGrid).u8(0).u8(9).u8(0); },
         [] {
             const ArenaGrid grid = readState(&MatchState::grid);
             EXPECT_TRUE(grid.empty());
             // A lookup on an empty grid returns 0 and reads no cell.
             EXPECT_EQ(grid.cell(3, 4), 0u);
         }},
        {"2 match time in whole seconds", [](wire::Writer& w) { w.i32(wire::KeyTimer).u64(61999); },
         [] {
             const MatchAccess access;
             // The milliseconds are cut down to whole seconds: 61999 gives 61 s, or 61000 ms.
             EXPECT_EQ(access.state().matchTimer.durationMilliseconds(), 61000);
             EXPECT_FALSE(access.state().matchTimer.expired());
         }},
        {"2 a time too long saturates", [](wire::Writer& w) { w.i32(wire::KeyTimer).u64(~0ull); },
         [] {
             const MatchAccess access;
             // The largest u64 does not wrap into a small or negative duration; it is clamped to
             // this fixed ceiling.
             EXPECT_EQ(access.state().matchTimer.durationMilliseconds(), 2147483000);
         }},
        {"2 under a second starts expired", [](wire::Writer& w) { w.i32(wire::KeyTimer).u64(999); },
         [] {
             const MatchAccess access;
             // 999 ms rounds down to 0 whole seconds, so the timer is expired as soon as it is
             // set.
             EXPECT_TRUE(access.state().matchTimer.expired());
         }},
        {"4 teams by name, unknown names skipped",
         [](wire::Writer& w) {
             // There are three entries, each a name followed by an i32 team. "nobody" is not in
             // the roster, so its entry is read and skipped, and the entry for bob after it still
             // applies.
             w.i32(wire::KeyTeams).u8(3).string("ann").i32(wire::TeamRed).string("nobody").i32(wire::TeamYellow);
             w.string("bob").i32(wire::TeamFireball);
         },
         [] {
             // The stored team is the wire value, so ann ends up with the TeamRed value (3) and
             // bob with the TeamFireball value (0), replacing the 1 and 2 given at reset.
             EXPECT_EQ(playerNamed("ann").team, 3);
             EXPECT_EQ(playerNamed("bob").team, 0);
         }},
        {"256 team bases, teams past 4 ignored",
         [](wire::Writer& w) { w.i32(wire::KeyTeamBases).u8(2).u8(2).i16(10).i16(-20).u8(5).i16(99).i16(99); },
         [] {
             const auto bases = readState(&MatchState::teamBases);
             EXPECT_EQ(bases[2], sf::Vector2f(10.0f, -20.0f));
             // The slots that no entry named keep the zero position from the reset.
             for (std::size_t team : {0, 1, 3, 4})
                 EXPECT_EQ(bases[team], sf::Vector2f(0.0f, 0.0f));
         }},
        {"257 flame points, indices at or past n ignored",
         [](wire::Writer& w) { w.i32(wire::KeyFlamePoints).u8(2).u8(1).i16(5).i16(6).u8(2).i16(7).i16(8); },
         [] {
             EXPECT_EQ(readState(&MatchState::flamePoints), (std::vector<sf::Vector2f>{{0.0f, 0.0f}, {5.0f, 6.0f}}));
         }},
        {"unknown keys carry no body",
         [](wire::Writer& w) { w.i32(UnusedKey).i32(12345).i32(wire::KeyGameMode).u32(wire::GameModeClassic); },
         [] { EXPECT_EQ(readState(&MatchState::gameMode), wire::GameModeClassic); }},
        {"a truncated entry is not applied and ends the stream",
         [](wire::Writer& w) {
             // KeyQueueType is followed by only two of the four bytes it needs. The game mode
             // before it is applied, but the queue type keeps its reset value of 0 and nothing
             // after it is read.
             w.i32(wire::KeyGameMode).u32(wire::GameModeTreasury).i32(wire::KeyQueueType).u16(0x0301);
         },
         [] {
             EXPECT_EQ(readState(&MatchState::gameMode), wire::GameModeTreasury);
             EXPECT_EQ(readState(&MatchState::queueType), 0u);
         }},
    };
    for (const Case& c : cases) {
        // The trace adds the case label to any failure that happens inside this iteration.
        SCOPED_TRACE(c.what);
        // A reset before every case means each check sees only what its own body changed.
        world->reset({{"ann", 1}, {"bob", 2}});
        wire::Writer message = matchUpdate();
        c.body(message);
        deliver(message);
        c.check();
    }
}

TEST_F(MatchMessages, UpdatesForAnotherLobbyOrNoneAreDropped)
{
    // The first id names another lobby and the second names none. The game mode must stay at 0
    // after both.
    const std::string ids[] = {"lobby-8", ""};
    for (const std::string& id : ids) {
        deliver(std::move(matchUpdate(id).i32(wire::KeyGameMode).u32(wire::GameModeTreasury)));
        EXPECT_EQ(readState(&MatchState::gameMode), 0u) << "'" << id << "'";
    }
    // Match updates follow the current lobby even while contact is lost (the active id empty).
    lobbyState().activeLobbyId.clear();
    // With the active id cleared, an update naming the current lobby still reaches the match
    // state.
    deliver(std::move(matchUpdate().i32(wire::KeyGameMode).u32(wire::GameModeTreasury)));
    EXPECT_EQ(readState(&MatchState::gameMode), wire::GameModeTreasury);
}

TEST_F(MatchMessages, SameSizeGridKeepsItsStorageAndOverwritesEveryCell)
{
    // A 2 x 2 grid of four 1s, followed by a spawn-point count of 0.
    deliver(std::move(matchUpdate().i32(wire::KeyGrid).u8(2).u8(2).u8(1).u8(1).u8(1).u8(1).u8(0)));
    // This pointer is only compared later and never dereferenced. It shows whether the cell buffer
    // was reallocated.
    const std::uint32_t* storage;
    {
        const MatchAccess access;
        storage = access.state().grid.cells.data();
    }
    // The second grid has the same size but different cells, including zeros, so an update that
    // skipped unchanged or zero cells would leave a 1 behind.
    deliver(std::move(matchUpdate().i32(wire::KeyGrid).u8(2).u8(2).u8(0).u8(5).u8(0).u8(9).u8(0)));
    const MatchAccess access;
    EXPECT_EQ(access.state().grid.cells.data(), storage);
    EXPECT_EQ(access.state().grid.cells, (std::vector<std::uint32_t>{0, 5, 0, 9}));
}

TEST_F(MatchMessages, EachGemSlotChangeSoundsOnce)
{
    const std::string gem = world->audio("sound/gemget.wav");
    // Builds a KeyGemSlots update with ten booleans, one per slot, each true only if that slot is
    // listed.
    auto slots = [](std::initializer_list<int> filled) {
        wire::Writer message = matchUpdate();
        message.i32(wire::KeyGemSlots);
        for (int slot = 0; slot < 10; ++slot)
            message.boolean(std::find(filled.begin(), filled.end(), slot) != filled.end());
        return message;
    };
    struct Step {
        wire::Writer message;
        std::uint32_t newSounds;
    };
    // From empty, {0,4,9} fills three slots (3 sounds). Repeating it changes nothing (0). Dropping
    // slot 4 is one change (1). Emptying 0 and 9 gives 2 more. Filling and emptying play the same
    // gem sound.
    Step steps[] = {
        {slots({0, 4, 9}), 3}, // three fill
        {slots({0, 4, 9}), 0}, // nothing changed
        {slots({0, 9}), 1},    // one empties: the same sound
        {slots({}), 2},
    };
    std::uint32_t before = soundStartCount(gem);
    for (Step& step : steps) {
        deliver(step.message);
        // The count is measured as the difference from the previous step, so sounds started before
        // this test or in earlier steps are not counted.
        EXPECT_EQ(soundStartCount(gem) - before, step.newSounds);
        before = soundStartCount(gem);
    }
    // After the last step, all ten stored slots are empty.
    const auto stored = readState(&MatchState::gemSlots);
    EXPECT_EQ(std::count(stored.begin(), stored.end(), true), 0);
}

// ---- The phase reaction

TEST_F(MatchMessages, EnteringTheLobbyClearsEffectsAndLightsOneFlame)
{
    // An immortal particle shows that entering the Lobby phase clears the whole effect layer,
    // including particles that would never expire on their own.
    Particle leftover;
    leftover.immortal = true;
    addParticle(leftover);
    deliver(std::move(matchUpdate().i32(wire::KeyPhase).u32(phase(wire::MatchPhase::Lobby))));
    std::vector<Particle> layer = effectParticles();
    ASSERT_EQ(layer.size(), 1u);
    const Particle& flame = layer[0];
    EXPECT_TRUE(shows(flame, "particle/fire01"));
    EXPECT_EQ(flame.position, sf::Vector2f(0.0f, -82.0f));
    EXPECT_TRUE(flame.immortal);
    EXPECT_TRUE(flame.animated);
    EXPECT_EQ(flame.frameWidth, 128u);
    EXPECT_EQ(flame.frameHeight, 256u);
    EXPECT_EQ(flame.frameCount, 32u);
    EXPECT_EQ(flame.frameDelay, 2u);
    // The countdown starts at the full frame delay, so the first frame is shown for two ticks.
    EXPECT_EQ(flame.frameCountdown, 2u);
    EXPECT_EQ(flame.scale, sf::Vector2f(0.8f, 0.9f));
    EXPECT_TRUE(flame.noGrowth);
    EXPECT_TRUE(flame.blend == sf::BlendAdd);

    // The same phase again is no change: nothing is cleared or added.
    addParticle(leftover);
    // The phase is still Lobby, so the layer is neither cleared nor given a second flame. The
    // earlier flame and the newly added leftover give 2 particles.
    deliver(std::move(matchUpdate()
                          .i32(wire::KeyPhase)
                          .u32(phase(wire::MatchPhase::Lobby))
                          .i32(wire::KeyCountdownFlag)
                          .boolean(true)));
    EXPECT_EQ(effectParticles().size(), 2u);
}

TEST_F(MatchMessages, APhaseChangeWhileTheStoreIsBusyStillLeavesTheNewFlame)
{
    // Rotation 123 marks this particle so the final check can tell it apart from the new flame.
    Particle old;
    old.immortal = true;
    old.rotation = 123;
    addParticle(old);

    // Holding the store's mutex here forces the phase change on the packet thread to meet a locked
    // store.
    std::unique_lock<std::mutex> busy(particleStore().guard); // the frame loop drawing, say
    std::atomic<bool> started{false};
    std::thread packetThread([&] {
        started = true;
        deliver(std::move(matchUpdate().i32(wire::KeyPhase).u32(phase(wire::MatchPhase::Lobby))));
    });
    // The spin only shows that the thread has started. The sleep after it gives the thread time to
    // block on the guard before the guard is released.
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let it reach the guard (not a timing assertion)
    busy.unlock();
    // After the join, the clear and the new flame have both been handed to the store.
    packetThread.join();

    updateParticles(); // a clear left pending would strike here
    const std::vector<Particle> layer = effectParticles();
    ASSERT_EQ(layer.size(), 1u);
    EXPECT_TRUE(shows(layer[0], "particle/fire01"));
    // The particle that remains is the new flame and not the marked old particle, so the clear did
    // not remove the flame added after it.
    EXPECT_NE(layer[0].rotation, 123);
}

TEST_F(MatchMessages, MatchAndResultsPhasesPlayTheirMusic)
{
    deliver(std::move(matchUpdate().i32(wire::KeyPhase).u32(phase(wire::MatchPhase::Running))));
    // The published phase is read straight from the phase atomic, separately from the match state.
    EXPECT_EQ(matchPhase().load(),
              wire::MatchPhase::Running); // the screens and the control thread follow the published phase
    MusicStatus music = musicStatus();
    const std::string tracks[] = {"black_diamond", "gears_of_progress", "one_minute", "swordfight_iii",
                                  "ultra_ambience"};
    bool known = false;
    // Running picks one of five tracks, so any of them is accepted.
    for (const std::string& track : tracks)
        known = known || music.path == world->audio("music/" + track + ".ogg");
    EXPECT_TRUE(known) << music.path;
    EXPECT_TRUE(music.playing);
    EXPECT_FLOAT_EQ(music.volume, 12.0f);
    EXPECT_TRUE(effectParticles().empty()); // the lobby flame went with the clear

    // The game mode changes but the phase does not, so the track chosen above keeps playing.
    deliver(std::move(matchUpdate()
                          .i32(wire::KeyPhase)
                          .u32(phase(wire::MatchPhase::Running))
                          .i32(wire::KeyGameMode)
                          .u32(wire::GameModeClassic))); // unchanged phase: the music goes on
    EXPECT_EQ(musicStatus().path, music.path);
    EXPECT_TRUE(musicStatus().playing);

    // Results switches to its own track at a louder volume than the match music.
    deliver(std::move(matchUpdate().i32(wire::KeyPhase).u32(phase(wire::MatchPhase::Results))));
    music = musicStatus();
    EXPECT_EQ(music.path, world->audio("music/this_is_life.ogg"));
    EXPECT_TRUE(music.playing);
    EXPECT_FLOAT_EQ(music.volume, 32.0f);

    deliver(
        std::move(matchUpdate().i32(wire::KeyPhase).u32(phase(wire::MatchPhase::Lobby)))); // back to the lobby: silence
    EXPECT_FALSE(musicStatus().playing);
}

// ---- PlayerMove

wire::Writer playerMove(const std::string& name, std::uint64_t sequence, std::int32_t x, std::int32_t y,
                        std::vector<std::pair<std::uint16_t, std::uint32_t>> effects = {},
                        const std::string& lobbyId = TestLobbyId)
{
    // Layout: name, u64 sequence, i32 x and y in hundredths, u8 radius (9), u8 lives (3), a u16
    // effect count and that many u16 key / u32 value pairs, then the docked flag and a u8 dock
    // progress (40).
    wire::Writer message = serverMessage(wire::PlayerMove, lobbyId);
    message.string(name).u64(sequence).i32(x).i32(y).u8(9).u8(3).u16(static_cast<std::uint16_t>(effects.size()));
    for (const auto& [key, value] : effects)
        message.u16(key).u32(value);
    message.boolean(true).u8(40);
    return message;
}

TEST_F(MatchMessages, PlayerMoveWritesThePlayerInHundredthsAndMergesEffects)
{
    // 12345 hundredths is 123.45 and -250 is -2.5. The cloak value 0 is stored rather than treated
    // as absent.
    deliver(playerMove("ann", 10, 12345, -250, {{wire::EffectInvulnerable, 5}, {wire::EffectCloak, 0}}));
    Player ann = playerNamed("ann");
    EXPECT_EQ(ann.lastSequence, 10u);
    EXPECT_FLOAT_EQ(ann.position.x, 123.45f);
    EXPECT_FLOAT_EQ(ann.position.y, -2.5f);
    EXPECT_EQ(ann.radius, 9);
    EXPECT_EQ(ann.lives, 3);
    EXPECT_TRUE(ann.docked);
    EXPECT_EQ(ann.dockProgress, 40);
    EXPECT_EQ(ann.effects,
              (std::map<std::uint32_t, std::int32_t>{{wire::EffectInvulnerable, 5}, {wire::EffectCloak, 0}}));

    deliver(playerMove("ann", 10, 0, 0, {{wire::EffectShield, 1}})); // an equal sequence applies; keys not sent stay
    ann = playerNamed("ann");
    // The equal sequence also moves ann back to the origin.
    EXPECT_EQ(ann.position, sf::Vector2f(0.0f, 0.0f));
    EXPECT_EQ(ann.effects,
              (std::map<std::uint32_t, std::int32_t>{
                  {wire::EffectInvulnerable, 5}, {wire::EffectCloak, 0}, {wire::EffectShield, 1}}));
}

TEST_F(MatchMessages, StaleUnknownOrForeignMovesChangeNothing)
{
    // This sequence needs more than 32 bits. Its low 32 bits are 5.
    const std::uint64_t beyond32Bits = (1ull << 32) + 5;
    deliver(playerMove("ann", beyond32Bits, 100, 100));
    // Ann is now at (1, 1): 100 hundredths each way. Every case below must leave her there.
    EXPECT_EQ(playerNamed("ann").lastSequence, beyond32Bits); // held whole

    struct Case {
        const char* what;
        wire::Writer message;
    };
    // 6 is simply older than the stored sequence. 7 is larger than the stored low bits (5) but
    // smaller than the full value 2^32 + 5, so only a full 64-bit comparison rejects it. The other
    // two cases fail on the lobby and on the name.
    Case cases[] = {
        {"stale sequence", playerMove("ann", 6, 900, 900)},
        {"stale only above 32 bits", playerMove("ann", 7, 900, 900)},
        {"another lobby", playerMove("ann", beyond32Bits + 1, 900, 900, {}, "lobby-8")},
        {"unknown name", playerMove("nobody", beyond32Bits + 1, 900, 900)},
    };
    for (Case& c : cases) {
        deliver(c.message);
        EXPECT_EQ(playerNamed("ann").position, sf::Vector2f(1.0f, 1.0f)) << c.what;
    }

    lobbyState().activeLobbyId.clear(); // contact lost: moves for the lobby no longer count
    // The sequence is newer, so only the cleared active lobby can explain why the move is ignored.
    deliver(playerMove("ann", beyond32Bits + 1, 900, 900));
    EXPECT_EQ(playerNamed("ann").position, sf::Vector2f(1.0f, 1.0f));
}

// ---- MatchEvent

wire::Writer matchEvent(std::uint32_t kind, const std::string& lobbyId = TestLobbyId)
{
    // Every match event starts with a u32 kind, and its body follows in the layout that kind uses.
    wire::Writer message = serverMessage(wire::MatchEvent, lobbyId);
    message.u32(kind);
    return message;
}

// The item's id and type come first, then its position in whole units. Creation takes whole units,
// unlike ItemMoved, which takes hundredths.
wire::Writer itemCreated(std::uint16_t id, std::uint16_t type, std::int16_t x, std::int16_t y)
{
    wire::Writer message = matchEvent(wire::EventItem);
    message.u32(wire::ItemCreated).u16(id).u16(type).i16(x).i16(y);
    return message;
}

// A player event names an item id, a code and a player, then two points A and B as i16 values in
// hundredths.
wire::Writer playerEvent(std::uint16_t id, std::uint16_t code, const std::string& name, std::int16_t ax,
                         std::int16_t ay, std::int16_t bx, std::int16_t by)
{
    wire::Writer message = matchEvent(wire::EventItem);
    message.u32(wire::ItemPlayerEvent).u16(id).u16(code).string(name).i16(ax).i16(ay).i16(bx).i16(by);
    return message;
}

// Returns a copy of the items map taken under a MatchAccess.
std::map<std::uint32_t, Item> items()
{
    const MatchAccess access;
    return access.state().items;
}

TEST_F(MatchMessages, ItemsAreCreatedCollectedAndMoved)
{
    const std::string respawn = world->audio("sound/respawn.wav");
    const std::uint32_t soundsBefore = soundStartCount(respawn);
    // Each creation plays the respawn sound once and adds a sparkle of ten particles.
    deliver(itemCreated(4, 0, 30, -40));
    deliver(itemCreated(5, 7, 1, 2));
    deliver(itemCreated(6, wire::FirstGemType + 2, 3, 4));
    std::map<std::uint32_t, Item> held = items();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[4].sprite, nullptr); // type 0 has no picture
    EXPECT_EQ(held[4].position, sf::Vector2f(30.0f, -40.0f));
    EXPECT_FALSE(held[4].collected);
    // The texture name is built from the type number, with the number padded to two digits.
    EXPECT_EQ(held[5].sprite, &getTexture("particle/powerup_07"));
    EXPECT_EQ(held[6].sprite, &getTexture("particle/powerup_61443"));
    EXPECT_EQ(soundStartCount(respawn) - soundsBefore, 3u);
    EXPECT_EQ(effectParticles().size(), 30u); // a sparkle of ten each

    // Id 5 already exists, so its entry is replaced and the item count stays at 3.
    deliver(itemCreated(5, 8, 9, 9));                                                 // the same id replaces
    deliver(std::move(matchEvent(wire::EventItem).u32(wire::ItemCollected).u16(4)));  // collected
    deliver(std::move(matchEvent(wire::EventItem).u32(wire::ItemCollected).u16(99))); // unknown id: nothing
    // -150 and 275 hundredths become (-1.5, 2.75).
    deliver(std::move(matchEvent(wire::EventItem).u32(wire::ItemMoved).u16(6).i16(-150).i16(275))); // hundredths
    deliver(std::move(matchEvent(wire::EventItem).u32(9).u16(6).i16(0).i16(0))); // unknown item event: nothing
    held = items();
    ASSERT_EQ(held.size(), 3u);
    EXPECT_EQ(held[5].type, 8);
    EXPECT_TRUE(held[4].collected);
    EXPECT_EQ(held[6].position, sf::Vector2f(-1.5f, 2.75f));

    // A round reset empties the items and starts the return timer at 9000 ms.
    deliver(std::move(matchEvent(wire::EventRoundReset)));
    EXPECT_TRUE(items().empty());
    EXPECT_FALSE(returnTimer().expired());
    EXPECT_EQ(returnTimer().durationMilliseconds(), 9000);
}

TEST_F(MatchMessages, PlayerEventCodesPlayTheirSounds)
{
    struct Case {
        std::uint16_t code;
        const char* player;
        const char* sound;
        float volume;
        std::uint32_t plays;
    };
    // Flame plays only for fire, not for ann or an unknown name. Teleport plays even when the
    // player is unknown.
    const Case cases[] = {
        {wire::CodeInvulnerable, "ann", "sound/invuln.wav", 64, 1},
        {wire::CodeBoost, "ann", "sound/boost.ogg", 24, 1},
        {wire::CodeGet, "ann", "sound/get.wav", 24, 1},
        {wire::CodeFlame, "fire", "sound/flame.wav", 64, 1},
        {wire::CodeFlame, "ann", "sound/flame.wav", 64, 0},
        {wire::CodeFlame, "nobody", "sound/flame.wav", 64, 0},
        {wire::CodeTeleport, "nobody", "sound/teleport.wav", 24, 1},
        {wire::CodeSteam, "ann", "sound/steam.wav", 48, 1},
    };
    for (const Case& c : cases) {
        const std::string path = world->audio(c.sound);
        const std::uint32_t before = soundStartCount(path);
        deliver(playerEvent(1, c.code, c.player, 0, 0, 0, 0));
        // Each case counts only the sounds started during its own delivery.
        EXPECT_EQ(soundStartCount(path) - before, c.plays) << "code " << c.code << " by " << c.player;
    }
}

TEST_F(MatchMessages, SteamAndGemBurstsEmitTheirParticles)
{
    // Point A (250, -100) in hundredths puts every puff at (2.5, -1.0). Point B is not used for
    // steam.
    deliver(playerEvent(1, wire::CodeSteam, "ann", 250, -100, 0, 0));
    std::vector<Particle> layer = effectParticles();
    ASSERT_EQ(layer.size(), 10u);
    for (const Particle& puff : layer) {
        EXPECT_EQ(puff.position, sf::Vector2f(2.5f, -1.0f));
        EXPECT_EQ(puff.life, 50);
        EXPECT_FLOAT_EQ(puff.drag, 0.02f);
        EXPECT_LE(std::abs(puff.velocity.x), 1.2f);
        EXPECT_LE(std::abs(puff.velocity.y), 0.32f);
    }

    clearParticles();
    // Item 3 does not exist yet, so the gem code draws nothing. The burst needs a known item for
    // its position.
    deliver(playerEvent(3, wire::FirstGemType + 2, "ann", 0, 0, 0, 0)); // no such item yet: nothing
    EXPECT_TRUE(effectParticles().empty());
    deliver(itemCreated(3, wire::FirstGemType + 2, 10, 20));
    // Clearing here removes the creation sparkle, so the 12 particles counted below all come from
    // the burst.
    clearParticles();
    deliver(playerEvent(3, wire::FirstGemType + 2, "ann", 0, 0, 0, 0));
    layer = effectParticles();
    ASSERT_EQ(layer.size(), 12u);
    // Index 2 matches the gem type offset used for item 3.
    const sf::Color gem = itemColors[2];
    EXPECT_EQ(layer[0].color.r, gem.r);
    EXPECT_EQ(layer[0].color.g, gem.g);
    EXPECT_EQ(layer[0].color.b, gem.b);
    EXPECT_EQ(layer[0].position, sf::Vector2f(10.0f, 20.0f));
    // The second particle is at full red, unlike the gem colour of the first.
    EXPECT_EQ(layer[1].color.r, 255);
    for (std::size_t index = 2; index < 12; ++index) {
        EXPECT_GE(layer[index].color.r, gem.r); // between the gem colour and white
        EXPECT_GE(layer[index].color.g, gem.g);
        EXPECT_EQ(layer[index].color.b, 255);
    }
}

TEST_F(MatchMessages, TeleportTrailsFollowThePathAndWrapAtTheEdge)
{
    // The 4 x 4 grid's cells are all 0, and the extra byte after them is a spawn-point count of 0.
    wire::Writer grid = matchUpdate(); // 4 x 4 cells: the arena spans -40 to 40 both ways
    grid.i32(wire::KeyGrid).u8(4).u8(4);
    for (int cell = 0; cell < 16; ++cell)
        grid.u8(0);
    grid.u8(0);
    deliver(grid);
    // Item 9 is the item that the teleport events below refer to.
    deliver(itemCreated(9, 3, 0, 0));
    struct Case {
        const char* what;
        const char* player;
        std::int16_t ax, ay, bx, by; // hundredths
        std::size_t particles;
    };
    // Worked example: from -35 to -41 crosses the left edge at -40, so a second copy of the trail
    // is drawn one arena width away. Past a corner, a third copy is drawn as well.
    const Case cases[] = {
        {"A = B emits nothing", "ann", 500, 500, 500, 500, 0},
        {"12 units: four steps of five sparks", "ann", 0, 0, 1200, 0, 20},
        {"B past the left edge draws a second trail", "ann", -3500, 0, -4100, 0, 2 * 10},
        {"B past a corner draws three", "bob", -3500, 3500, -4100, 4100, 3 * 15},
        {"no such player", "nobody", 0, 0, 1200, 0, 0},
        {"a player without a team colour", "odd", 0, 0, 1200, 0, 0},
    };
    for (const Case& c : cases) {
        clearParticles();
        deliver(playerEvent(9, wire::CodeTeleport, c.player, c.ax, c.ay, c.bx, c.by));
        EXPECT_EQ(effectParticles().size(), c.particles) << c.what;
    }

    clearParticles();
    // ann's trail from -35 to -41: ten sparks for the copy inside the arena, ten for the shifted
    // copy.
    deliver(playerEvent(9, wire::CodeTeleport, "ann", -3500, 0, -4100, 0));
    const std::vector<Particle> layer = effectParticles();
    ASSERT_EQ(layer.size(), 20u);
    EXPECT_EQ(layer[0].position, sf::Vector2f(-35.0f, 0.0f));
    EXPECT_EQ(layer[10].position, sf::Vector2f(45.0f, 0.0f)); // shifted by one arena width (80)
    EXPECT_EQ(layer[0].color.r, 255);                         // Yellow
    EXPECT_EQ(layer[0].color.b, 0);

    clearParticles();
    deliver(playerEvent(10, wire::CodeTeleport, "ann", 0, 0, 1200, 0)); // no item 10: the sound only
    EXPECT_TRUE(effectParticles().empty());
}

TEST_F(MatchMessages, HitsAndSparksMarkGearletsOnly)
{
    const std::string shatter = world->audio("sound/shatter_02.wav");
    struct Case {
        std::uint32_t kind;
        const char* player;
        std::size_t particles;
    };
    // Hits play the shatter sound whatever the player, even an unknown one. Only ann and bob get
    // particles. Sparks give five particles and no sound.
    const Case cases[] = {
        {wire::EventHit, "ann", 1},
        {wire::EventHit, "bob", 1},
        {wire::EventHit, "fire", 0},
        {wire::EventHit, "newcomer", 0},
        {wire::EventHit, "odd", 0},
        {wire::EventHit, "nobody", 0},
        {wire::EventSparks, "ann", 5},
        {wire::EventSparks, "fire", 0},
        {wire::EventSparks, "newcomer", 0},
        {wire::EventSparks, "odd", 0},
        {5, "ann", 0}, // 5: no such kind
    };
    for (const Case& c : cases) {
        clearParticles();
        const std::uint32_t before = soundStartCount(shatter);
        // The body is the player's name and a point in whole units: (12, -7) is drawn at (12, -7).
        deliver(std::move(matchEvent(c.kind).string(c.player).i16(12).i16(-7)));
        EXPECT_EQ(effectParticles().size(), c.particles) << "kind " << c.kind << " on " << c.player;
        EXPECT_EQ(soundStartCount(shatter) - before, c.kind == wire::EventHit ? 1u : 0u) << c.player;
    }

    clearParticles();
    deliver(std::move(matchEvent(wire::EventHit).string("bob").i16(12).i16(-7)));
    std::vector<Particle> layer = effectParticles();
    ASSERT_EQ(layer.size(), 1u);
    EXPECT_TRUE(shows(layer[0], "particle/hit_blue"));
    EXPECT_EQ(layer[0].position, sf::Vector2f(12.0f, -7.0f));
    EXPECT_EQ(layer[0].life, 16);
    EXPECT_FLOAT_EQ(layer[0].fadeTicks, 5.0f);
    EXPECT_EQ(layer[0].frameCount, 16u);
    EXPECT_EQ(layer[0].frameDelay, 1u);
    EXPECT_EQ(layer[0].frameCountdown, 1u);
    EXPECT_FALSE(layer[0].noGrowth);

    clearParticles();
    deliver(std::move(matchEvent(wire::EventSparks).string("bob").i16(1).i16(2))); // Blue: 0, 80, 255
    layer = effectParticles();
    ASSERT_EQ(layer.size(), 5u);
    for (const Particle& spark : layer) {
        EXPECT_TRUE(shows(spark, "particle/spark2"));
        EXPECT_EQ(spark.life, 16);
        EXPECT_GE(spark.growth.x, 0.92f);
        // The allowance of 1e-4 covers float rounding at the top of the growth range.
        EXPECT_LE(spark.growth.x, 1.11f + 1e-4f);
        EXPECT_EQ(spark.growth.x, spark.growth.y);
        EXPECT_EQ(spark.color.b, 255);
        EXPECT_LE(spark.color.r, 127); // 0 + 255 x u with u at most 0.5
        EXPECT_GE(spark.color.g, 80);
    }

    clearParticles();
    // A hit for another lobby is dropped before any particle is made.
    deliver(std::move(matchEvent(wire::EventHit, "lobby-8").string("bob").i16(1).i16(2))); // another lobby
    EXPECT_TRUE(effectParticles().empty());
}

} // namespace
} // namespace rz

namespace rz {
namespace {

// The packet thread rewriting the match while the frame loop reads it, updates the effects and drops collected
// items: every read under the guard sees a whole state (run under ThreadSanitizer, it also shows no race).
TEST_F(MatchMessages, ThePacketThreadAndTheFrameLoopNeverMeetHalfway)
{
    std::atomic<bool> done{false};
    // Each of the 300 rounds writes a new grid, the powerups, a move, and an item that is created,
    // collected and hit by a gem event. This gives the frame loop plenty of changes to catch
    // half-finished.
    std::thread packetThread([&] {
        for (std::uint16_t round = 1; round <= 300; ++round) {
            // 1 + round % 7 keeps the side between 1 and 7, so the grid size changes almost every
            // round and is never empty.
            const std::uint8_t side = static_cast<std::uint8_t>(1 + round % 7);
            wire::Writer grid = matchUpdate();
            grid.i32(wire::KeyGrid).u8(side).u8(side);
            for (int cell = 0; cell < side * side; ++cell)
                grid.u8(static_cast<std::uint8_t>(round));
            grid.u8(0).i32(wire::KeyPowerups).u16(2).u32(round).u32(round + 1);
            deliver(grid);
            // The sequence rises by one each round, so every move applies. Because x = round and y
            // = -round hundredths, ann's x equals minus her y only when both come from the same
            // message.
            deliver(playerMove("ann", round, round, -round, {{round, 1}}));
            deliver(itemCreated(round % 20, wire::FirstGemType + round % 10, 1, 1));
            deliver(std::move(matchEvent(wire::EventItem).u32(wire::ItemCollected).u16(round % 20)));
            deliver(playerEvent(round % 20, wire::FirstGemType, "ann", 0, 0, 0, 0));
        }
        done = true;
    });
    int frames = 0;
    // The loop runs until the packet thread is done and at least ten frames have been checked.
    while (!done || frames < 10) {
        {
            const MatchAccess access;
            MatchState& state = access.state();
            EXPECT_EQ(state.grid.cells.size(), static_cast<std::size_t>(state.grid.width) * state.grid.height);
            for (std::uint32_t cell : state.grid.cells)
                EXPECT_EQ(cell, state.grid.cells.front()); // one message's cells, never a mix
            // Collected items are erased on the same MatchAccess used for the reads above, as the
            // frame loop would do it.
            eraseCollectedItems(state);
            const FoundPlayer ann = findPlayer("ann");
            EXPECT_TRUE(ann && ann->position.x == -ann->position.y);
        }
        if (HasFailure())
            break; // the packet thread is still joined below
        // The particle work runs outside the match access.
        updateParticles();
        (void)particleLayer(EffectLayer);
        ++frames;
    }
    packetThread.join();
    // The last move, with sequence 300, is the one left standing.
    EXPECT_EQ(playerNamed("ann").lastSequence, 300u);
}

} // namespace
} // namespace rz
