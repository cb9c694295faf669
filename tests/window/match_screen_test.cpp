// A scripted match on the real client: build/rorezido on its own 1920 x 1080 X server, logged in as "demo" against
// the practice web service (which knows the players' names) and a fake game server that plays the match: lobby,
// arena, players, items and moves in phase 2, then the results in phase 3. The screenshots are checked where the
// arena, a player, an item, the timer band and the results title must show, and holding W and D must steer.
#include "tests/support/client_launcher.hpp"
#include "tests/support/fake_game_server.hpp"
#include "tests/support/match_script.hpp"
#include "tests/support/practice_server.hpp"
#include "tests/support/screen_checks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace rz::test {
namespace {

constexpr const char* Lobby = "Forge";
constexpr const char* ServerAddress = "127.0.7.10";
constexpr int WebPort = 18410;

// Arena of 32 x 32 cells (640 units) in the 1000-pixel square at (460, 40).
constexpr int GridSide = 32;
sf::Vector2i pixelOf(float x, float y)
{
    const float scale = 1000.0f / (20.0f * GridSide);
    return {static_cast<int>(std::lround(460.0f + (x + 10.0f * GridSide) * scale)),
            static_cast<int>(std::lround(40.0f + (y + 10.0f * GridSide) * scale))};
}

struct Average {
    double r = 0, g = 0, b = 0;
};
// The mean colour of the square of half-side `half` around `centre`.
Average averageAround(const sf::Image& image, sf::Vector2i centre, int half)
{
    Average sum;
    int count = 0;
    for (int y = centre.y - half; y <= centre.y + half; ++y)
        for (int x = centre.x - half; x <= centre.x + half; ++x) {
            const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++count;
        }
    sum.r /= count;
    sum.g /= count;
    sum.b /= count;
    return sum;
}

// Pixels of the ring around a character at `centre`: yellow (the local player's team) in the band from 17 to 26
// pixels out, beyond the character's own disc of 12.5, where the grey stone has none.
int ringPixels(const sf::Image& image, sf::Vector2i centre)
{
    int count = 0;
    for (int dy = -26; dy <= 26; ++dy)
        for (int dx = -26; dx <= 26; ++dx) {
            const int distanceSquared = dx * dx + dy * dy;
            if (distanceSquared < 17 * 17 || distanceSquared > 26 * 26)
                continue;
            const sf::Color c =
                image.getPixel(static_cast<unsigned>(centre.x + dx), static_cast<unsigned>(centre.y + dy));
            if (c.r > 150 && c.g > 130 && c.b + 60 < c.g)
                ++count;
        }
    return count;
}

// How many pixels of the rectangle are near white.
int whitePixels(const sf::Image& image, sf::IntRect area)
{
    int count = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const sf::Color c = image.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (c.r > 220 && c.g > 220 && c.b > 220)
                ++count;
        }
    return count;
}

std::vector<std::uint8_t> gridCells()
{
    std::vector<std::uint8_t> cells(GridSide * GridSide, 0);
    for (int i = 4; i < 12; ++i)
        cells[static_cast<std::size_t>(20 * GridSide + i)] = 1; // a wall along row 20
    for (int j = 6; j < 14; ++j)
        cells[static_cast<std::size_t>(j * GridSide + 24)] = 1; // and one down column 24
    return cells;
}

class MatchScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(display.ready()) << "Xvfb did not start";
        web = std::make_unique<PracticeServer>(WebPort, std::vector<std::string>{"--udp-host", "127.0.7.11"});
        server = std::make_unique<FakeGameServer>(ServerAddress);
        server->answerPings(true);
        client = launchClient(
            display,
            {run.path(), {"-token", "demo"}, {{"RZ_SERVER_HOST", ServerAddress}, {"RZ_WEB_URL", web->webUrl()}}});
        ASSERT_TRUE(client->started());
        ASSERT_TRUE(server->waitForMessage(wire::Identify, 60s)) << client->standardOutput();
    }

    void send(const wire::Writer& message) { ASSERT_TRUE(server->sendToClient(message)); }

    std::optional<sf::Image> shoot(const std::string& name) { return display.screenshot(screenshotPath(name)); }

    // Waits until a screenshot satisfies `shows` (the client draws at its own pace), and returns the last one taken.
    std::optional<sf::Image> shootUntil(const std::string& name, const std::function<bool(const sf::Image&)>& shows)
    {
        std::optional<sf::Image> shot;
        waitUntil([&] { return (shot = shoot(name)) && shows(*shot); }, 30s, 300ms);
        return shot;
    }

    // With `roundReset`, the match opens the way the game server opens it: a round reset first, so the start screen
    // shows for five seconds.
    void startMatch(bool roundReset = false)
    {
        send(script::joinLobby(Lobby));
        send(script::roster(Lobby,
                            {{"demo", 1, true},
                             {"brimble", 200, true},
                             {"quorra", 201, true},
                             {"tesk", 202, true},
                             {"malvo", 203, true}}));
        if (roundReset)
            send(script::roundReset(Lobby));
        send(script::MatchUpdate(Lobby)
                 .gameMode(wire::GameModeClassic)
                 .grid(GridSide, GridSide, gridCells())
                 .teamBases({{0, {0, 0}}, {1, {-240, -240}}, {2, {240, -240}}, {3, {240, 240}}, {4, {-240, 240}}})
                 .flamePoints({{-160, 160}, {160, -160}})
                 .teams({{"demo", 1}, {"brimble", 0}, {"quorra", 2}, {"tesk", 3}, {"malvo", 4}})
                 .gemSlots({true, false, true})
                 .timer(183'000)
                 .phase(wire::MatchPhase::Running));
        send(script::playerState(Lobby, {"demo", 1, -100.0f, -60.0f, 8, 3, {}}));
        send(script::playerState(Lobby, {"brimble", 1, 40.0f, 20.0f, 10, 1, {}}));
        send(script::playerState(Lobby, {"quorra", 1, 100.0f, 90.0f, 8, 2, {{7, 1}}}));
        send(script::playerState(Lobby, {"tesk", 1, 318.0f, -120.0f, 8, 1, {{1, 1}}})); // at the right edge
        send(script::playerState(Lobby, {"malvo", 1, 0, 0, 8, 2, {}, true, 60}));       // docked at base 4
        send(script::itemCreated(Lobby, 1, wire::FirstGemType, -20, -150));
        send(script::itemCreated(Lobby, 2, wire::FirstGemType + 2, 200, 200));
        send(script::itemCreated(Lobby, 3, 2, -200, 40));
        send(script::itemCreated(Lobby, 4, 0, 150, -40));
        send(script::itemCreated(Lobby, 5, 6, -60, 140));
        ASSERT_TRUE(server->syncWithClient(10s));
    }

    XvfbDisplay display{1920, 1080};
    ClientRunDirectory run;
    std::unique_ptr<PracticeServer> web;
    std::unique_ptr<FakeGameServer> server;
    std::unique_ptr<ChildProcess> client;
};

TEST_F(MatchScreen, TheLocalCharacterIsRingedAtTheRoundStartAndWhileRespawning)
{
    // Ring pixels of a ring (about 1 200 in its band) and of none. The ring lasts three seconds: its shots are
    // bitmaps, quick to take on a busy machine.
    constexpr int Shown = 250, Gone = 20;
    auto ringed = [](sf::Vector2i at) {
        return [at](const sf::Image& image) { return ringPixels(image, at) > Shown; };
    };
    auto plain = [](sf::Vector2i at) { return [at](const sf::Image& image) { return ringPixels(image, at) < Gone; }; };

    // The round starts: the start screen covers the arena for five seconds, then the ring shows for three.
    const Clock::time_point opened = Clock::now();
    startMatch(true);
    const sf::Vector2i demo = pixelOf(-100.0f, -60.0f);
    const auto start = shootUntil("match_ring_start.bmp", ringed(demo));
    ASSERT_TRUE(start);
    ASSERT_GT(ringPixels(*start, demo), Shown) << "no ring around the local player as the round started";
    EXPECT_GE(Clock::now() - opened, 4900ms) << "the ring showed under the start screen";
    ASSERT_TRUE(shootUntil("match_ring_start_over.bmp", plain(demo))) << "the ring stayed";
    EXPECT_GE(Clock::now() - opened, 8s) << "the ring went before its three seconds";

    // A hit sends demo home to respawn at its base: ringed there, for three seconds.
    const Clock::time_point hitAt = Clock::now();
    send(script::hit(Lobby, "demo", -100, -60));
    send(script::playerState(Lobby, {"demo", 2, -240.0f, -240.0f, 8, 2, {}}));
    const sf::Vector2i home = pixelOf(-240.0f, -240.0f);
    const auto respawn = shootUntil("match_ring_respawn.bmp", ringed(home));
    ASSERT_TRUE(respawn);
    ASSERT_GT(ringPixels(*respawn, home), Shown) << "no ring around the local player after the hit";
    ASSERT_TRUE(shootUntil("match_ring_respawn_over.bmp", plain(home))) << "the ring stayed";
    EXPECT_GE(Clock::now() - hitAt, 3s) << "the ring went before its three seconds";
}

TEST_F(MatchScreen, ScriptedMatchIsDrawnSteeredAndEndsInResults)
{
    startMatch();

    // ---- Phase 2: the arena, its players and items, the timer band.
    const sf::Vector2i plainCell = pixelOf(-290.0f, -290.0f);
    const sf::Vector2i wallCell =
        pixelOf(-10.0f * GridSide + 20.0f * 6 + 10.0f, -10.0f * GridSide + 20.0f * 20 + 10.0f);
    auto arenaDrawn = [&](const sf::Image& image) {
        const Average wall = averageAround(image, wallCell, 6);
        return wall.r > wall.g + 40.0;
    };
    const auto arena = shootUntil("match_arena.png", arenaDrawn);
    ASSERT_TRUE(arena) << "no screenshot";
    ASSERT_TRUE(arenaDrawn(*arena)) << "no red wall cell where the grid has one";
    const Average floor = averageAround(*arena, plainCell, 6);
    EXPECT_GT(floor.r, 60.0);
    EXPECT_LT(std::fabs(floor.r - floor.b), 40.0) << "a plain cell is grey stone";
    EXPECT_EQ(arena->getPixel(459, 500), sf::Color::White) << "the arena square's outline";

    // The local player, a yellow Gearlet of radius 8 at (-100, -60): yellow where the floor is grey.
    const Average demo = averageAround(*arena, pixelOf(-100.0f, -60.0f), 5);
    EXPECT_GT(demo.r, demo.b + 40.0) << "no yellow disc at the local player";
    // The Gearlet at x = 318 (radius 8) also shows across the left edge, at x = 318 - 640: the inner part of its
    // disc, inside the dark outline.
    const Average copy = averageAround(*arena, pixelOf(-316.5f, -120.0f), 1);
    EXPECT_GT(copy.r, copy.g + 40.0) << "no wrap copy of the red Gearlet at the left edge";
    // The gem at (-20, -150): a bright flare and rainbow bubble around its sprite.
    const Average gem = averageAround(*arena, pixelOf(-20.0f, -150.0f), 6);
    EXPECT_GT(gem.r + gem.g + gem.b, 3 * 170.0) << "no gem where item 1 lies";
    // The Classic band at the top right: amber behind white digits.
    const Average band = averageAround(*arena, {1640, 88}, 4); // below the title, left of the digits
    EXPECT_GT(band.r, band.b + 50.0) << "no timer band";
    EXPECT_GT(whitePixels(*arena, {1920 - 420 + 100, 32, 220, 60}), 150) << "no seconds in the band";

    // ---- Holding W and D steers up and right: PlayerMove 70, -70 at about 500 a second.
    ASSERT_TRUE(display.xdotool({"keydown", "w", "keydown", "d"}));
    ASSERT_TRUE(server->waitUntil([&] { return movesCarrying(server->received(), 70, -70) > 0; }, 10s))
        << server->count(wire::PlayerMove) << " moves, none steering\n"
        << client->standardOutput();
    server->clearReceived();
    const Clock::time_point from = Clock::now();
    server->waitUntil([] { return false; }, 2s);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const int steering = movesCarrying(server->received(), 70, -70);
    display.xdotool({"keyup", "w", "keyup", "d"});
    const double rate = steering / seconds;
    // One message per 2 ms beat: never more than about 500 a second. On two busy cores the beat slips (each sample
    // waits for the X server, which is busy taking the client's frames), so the floor is set far below that.
    EXPECT_GT(rate, 150.0) << steering << " moves in " << seconds << " s";
    EXPECT_LT(rate, 560.0) << steering << " moves in " << seconds << " s";

    // ---- A round reset: the start screen with its reel, then Ready by itself once the return timer ran out.
    send(script::roundReset(Lobby));
    send(script::readyList(Lobby, {{"demo", false}}));
    ASSERT_TRUE(server->syncWithClient(10s));
    server->clearReceived();
    const Clock::time_point reset = Clock::now();
    const auto reel = shootUntil("match_start_reel.png", [&](const sf::Image& image) {
        return whitePixels(image, {760, 200, 400, 120}) > 300; // "GET READY" over the dimmed arena
    });
    ASSERT_TRUE(reel);
    EXPECT_GT(whitePixels(*reel, {760, 200, 400, 120}), 300) << "no start screen after the round reset";
    const auto ready = server->waitForMessage(wire::Ready, 20s);
    ASSERT_TRUE(ready) << "no Ready after the return timer";
    EXPECT_GE(ready->arrival - reset, 8s);
    EXPECT_EQ(ready->bytes, (std::vector<std::uint8_t>{0, 0, 0x10, 0x06, 1}));
    EXPECT_EQ(server->count(wire::Ready), 1);

    // ---- Phase 3: the Gearlets won.
    send(script::MatchUpdate(Lobby).winner(2).timer(10'000).phase(wire::MatchPhase::Results));
    auto resultsShown = [&](const sf::Image& image) {
        const Average heading = averageAround(image, {960 - 300, 54}, 8);
        return heading.r > heading.b + 50.0 && whitePixels(image, {860, 12, 200, 30}) > 60;
    };
    const auto results = shootUntil("match_results.png", resultsShown);
    ASSERT_TRUE(results);
    EXPECT_TRUE(resultsShown(*results)) << "no results heading";
    // A Fireball win: its one player, and fire rising over the screen.
    send(script::MatchUpdate(Lobby).winner(1));
    auto fireShown = [&](const sf::Image& image) {
        int fiery = 0;
        for (unsigned y = 600; y < 1080; y += 4)
            for (unsigned x = 0; x < 1920; x += 4) {
                const sf::Color c = image.getPixel(x, y);
                if (c.r > 200 && c.g > 90 && c.b < c.g - 40)
                    ++fiery;
            }
        return fiery > 150;
    };
    const auto fireball = shootUntil("match_results_fireball.png", fireShown);
    ASSERT_TRUE(fireball);
    EXPECT_TRUE(fireShown(*fireball)) << "no celebration for the Fireball's win";

    // The results screen does not steer.
    ASSERT_TRUE(server->syncWithClient(10s));
    server->clearReceived();
    server->waitUntil([] { return false; }, 300ms);
    EXPECT_EQ(server->count(wire::PlayerMove), 0);
}

} // namespace
} // namespace rz::test
