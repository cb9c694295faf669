/*
 * Sets up the process-wide state that the match handler tests run against. The MatchWorld
 * constructor makes sure a display exists for textures, fills a temporary asset root with
 * generated tones under fixed sound and music names, and points the asset store at it; the
 * destructor deletes that tree. reset() clears the shared match state, publishes a roster of the
 * given players and sets both lobby ids to TestLobbyId. deliver() feeds a built datagram to the
 * dispatcher.
 */
#include "tests/support/match_world.hpp"

#include "match/match_group.hpp"
#include "match/particle_store.hpp"
#include "match/roster.hpp"
#include "net/dispatch.hpp"
#include "net/lobby_state.hpp"
#include "resources/asset_store.hpp"
#include "tests/support/xvfb.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace rz::test {

namespace {

// A short tone, loud enough to find in a recording: `seconds` of a 440 Hz sine at about -3 dBFS.
void writeTone(const std::string& path, float seconds)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    const unsigned rate = 44100;
    // The sample count is rate times seconds, so 0.2 s gives 8820 samples and 2.0 s gives 88200.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(rate * seconds));
    for (std::size_t index = 0; index < samples.size(); ++index)
        samples[index] = static_cast<sf::Int16>(23000.0 * std::sin(2.0 * 3.14159265 * 440.0 * index / rate));
    sf::OutputSoundFile file;
    // ASSERT_TRUE returns from this void function on failure, so nothing is written to an unopened
    // file.
    ASSERT_TRUE(file.openFromFile(path, rate, 1)) << path;
    file.write(samples.data(), samples.size());
}

// The display must outlive the graphics library's own connection to it, which closes only when the last texture
// goes at exit: so it is stopped by an exit handler registered before the first texture exists (exit handlers
// and static destructors run in reverse order of registration).
XvfbDisplay* privateDisplay = nullptr;

void stopPrivateDisplay()
{
    delete privateDisplay;
    privateDisplay = nullptr;
}

} // namespace

MatchWorld::MatchWorld()
{
    // A private display is made only when DISPLAY is unset and none exists yet, so every
    // MatchWorld in one process shares it.
    if (!std::getenv("DISPLAY") && !privateDisplay) {
        privateDisplay = new XvfbDisplay(320, 240);
        std::atexit(&stopPrivateDisplay);
        if (privateDisplay->ready())
            ::setenv("DISPLAY", privateDisplay->name().c_str(), 1);
        else
            ADD_FAILURE() << "no display for the textures";
    }
    char pattern[] = "/tmp/rz-match-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    // Paths are joined by plain concatenation, so the root ends in a slash.
    rootDirectory = std::string(made ? made : "/tmp") + "/";

    const char* sounds[] = {"gemget.wav", "invuln.wav",  "boost.ogg",      "get.wav",  "flame.wav", "teleport.wav",
                            "steam.wav",  "respawn.wav", "shatter_02.wav", "tick.wav", "click.wav"};
    for (const char* sound : sounds)
        writeTone(audio(std::string("sound/") + sound), 0.2f);
    const char* tracks[] = {"black_diamond",  "gears_of_progress", "one_minute",
                            "swordfight_iii", "ultra_ambience",    "this_is_life"};
    for (const char* track : tracks)
        writeTone(audio(std::string("music/") + track + ".ogg"), 2.0f);

    initializeAssets();
    assetDirectories().root = rootDirectory;
}

MatchWorld::~MatchWorld()
{
    std::error_code ignored;
    // The error_code overload makes a failed removal silent instead of throwing from a destructor.
    std::filesystem::remove_all(rootDirectory, ignored);
}

std::string MatchWorld::audio(const std::string& relative) const
{
    return rootDirectory + "audio/" + relative;
}

void MatchWorld::writeTexture(const std::string& name, unsigned width, unsigned height) const
{
    const std::filesystem::path path = rootDirectory + "texture/" + name + ".png";
    std::filesystem::create_directories(path.parent_path());
    sf::Image image;
    image.create(width, height, sf::Color::White);
    ASSERT_TRUE(image.saveToFile(path.string()));
}

void MatchWorld::reset(const std::vector<TestPlayer>& players)
{
    // MatchAccess is held only for the block below; the roster and lobby ids are set after it is
    // released.
    clearParticles();
    {
        const MatchAccess access;
        MatchState& state = access.state();
        state.phase = wire::MatchPhase::None;
        state.gameMode = 0;
        state.queueType = 0;
        state.winner = 0;
        state.lobbyFlag = false;
        state.availablePowerups.clear();
        state.grid = ArenaGrid();
        state.spawnPoints.clear();
        state.teamBases.fill(sf::Vector2f());
        state.flamePoints.clear();
        state.gemSlots.fill(false);
        state.items.clear();
        state.matchTimer.startMilliseconds(0);
        // The atomic phase is set to None alongside state.phase, keeping the two in agreement.
        matchPhase().store(wire::MatchPhase::None);
    }
    // A fresh PlayerList is published whole; each player gets its own User whose username equals
    // the player name.
    auto roster = std::make_shared<PlayerList>();
    for (const TestPlayer& entry : players) {
        Player player;
        player.name = entry.name;
        player.team = entry.team;
        auto user = std::make_shared<User>();
        user->username = entry.name;
        player.user = user;
        roster->add(player);
    }
    publishRoster(roster);
    lobbyState().currentLobbyId.set(TestLobbyId);
    lobbyState().activeLobbyId.set(TestLobbyId);
}

wire::Writer serverMessage(wire::Opcode opcode, const std::string& lobbyId)
{
    wire::Writer writer = wire::message(opcode);
    writer.string(lobbyId);
    return writer;
}

void deliver(const wire::Writer& datagram)
{
    // After the opcode, the reader is positioned at the lobby id and body, which dispatch reads.
    wire::Reader reader(datagram.bytes());
    const std::uint32_t opcode = reader.u32();
    // A datagram too short for an opcode fails the test and is never dispatched.
    ASSERT_TRUE(reader.ok());
    dispatch(opcode, reader);
}

std::vector<Particle> effectParticles()
{
    return particleLayer(EffectLayer);
}

bool shows(const Particle& particle, const std::string& textureName)
{
    // Compares addresses, so the particle must point at the exact texture getTexture returns for
    // that name.
    return particle.texture == &getTexture(textureName);
}

} // namespace rz::test
