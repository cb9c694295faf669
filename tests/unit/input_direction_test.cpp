// The steering direction from the keys and the stick, by input mode, and the bytes it becomes.
#include "net/input_direction.hpp"
#include "net/move_sending.hpp"
#include "protocol/wire.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// Builds a connected controller whose axes are on the -100..100 scale the cases use, where 100
// comes out as 1.0; only the "disconnected" case passes false.
ControllerSnapshot stick(float x, float y, bool connected = true)
{
    ControllerSnapshot controller;
    controller.connected = connected;
    controller.axisX = x;
    controller.axisY = y;
    return controller;
}

// The two integer axes that go on the wire, so each case states exactly what is sent rather than a
// float near it.
struct MoveBytes {
    int x;
    int y;
};

// Converts each component on its own with moveAxis, which truncates toward zero, so the normalised
// diagonal (0.7071, -0.7071) becomes (70, -70).
MoveBytes moveOf(sf::Vector2f direction)
{
    return {moveAxis(direction.x), moveAxis(direction.y)};
}

TEST(KeyboardDirection, OppositeKeysCancelAndDiagonalsAreNormalised)
{
    // Judging by the single-key cases, DirectionKeys holds W, A, S, D in that order. Opposite keys
    // cancel on their axis before the vector is normalised, so W+S+D leaves only D at a full 100.
    const struct {
        const char* keys;
        DirectionKeys held;
        MoveBytes move;
    } cases[] = {
        {"none", {}, {0, 0}},
        {"W", {true, false, false, false}, {0, -100}},
        {"S", {false, false, true, false}, {0, 100}},
        {"A", {false, true, false, false}, {-100, 0}},
        {"D", {false, false, false, true}, {100, 0}},
        {"W+D", {true, false, false, true}, {70, -70}},
        {"S+A", {false, true, true, false}, {-70, 70}},
        {"W+S", {true, false, true, false}, {0, 0}},
        {"A+D", {false, true, false, true}, {0, 0}},
        {"W+S+D", {true, false, true, true}, {100, 0}},
        {"all four", {true, true, true, true}, {0, 0}},
    };
    for (const auto& c : cases) {
        const MoveBytes move = moveOf(keyboardDirection(c.held));
        EXPECT_EQ(move.x, c.move.x) << c.keys;
        EXPECT_EQ(move.y, c.move.y) << c.keys;
    }
    // The bytes alone cannot show the length, because anything from 0.70 up to 0.71 also truncates
    // to 70. Here the exact components prove the diagonal is divided by the square root of two.
    const sf::Vector2f diagonal = keyboardDirection({true, false, false, true});
    EXPECT_NEAR(diagonal.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(diagonal.y, -0.7071f, 1e-4f);
}

TEST(ControllerDirection, StickOverHundredWithADeadZoneAndNoNormalising)
{
    // The labels give the dead-zone measure as the sum of the absolute axes over 100: (10, 3) is
    // 0.13 and is swallowed, while (-7, 7) is 0.14 and passes. Values outside the zone pass
    // through unscaled, so (100, 100) stays (1, 1) with a length of about 1.41.
    const struct {
        const char* what;
        ControllerSnapshot controller;
        float x;
        float y;
    } cases[] = {
        {"(10, 3): 0.13 is inside the dead zone", stick(10, 3), 0.0f, 0.0f},
        {"(-7, 7): 0.14 is outside it", stick(-7, 7), -0.07f, 0.07f},
        {"(100, 100) keeps its length", stick(100, 100), 1.0f, 1.0f},
        {"full left-up", stick(-100, -100), -1.0f, -1.0f},
        {"half right", stick(50, 0), 0.5f, 0.0f},
        {"disconnected", stick(100, 100, false), 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        const sf::Vector2f direction = controllerDirection(c.controller);
        // A tolerance of 1e-6 pins the output to the raw axis over 100, with no remapping of the
        // range beyond the dead zone.
        EXPECT_NEAR(direction.x, c.x, 1e-6f) << c.what;
        EXPECT_NEAR(direction.y, c.y, 1e-6f) << c.what;
    }
}

TEST(ControllerDirection, ThePlayersDeadZoneReplacesTheDefault)
{
    // A dead zone passed in replaces the default in both directions: 0.3 swallows (20, 5), which
    // the default lets through, and 0.05 lets (8, 0) through.
    EXPECT_EQ(controllerDirection(stick(20, 5), 0.3f), sf::Vector2f()) << "0.25 inside a dead zone of 0.3";
    EXPECT_NE(controllerDirection(stick(20, 5)), sf::Vector2f()) << "outside the default 0.14";
    EXPECT_NE(controllerDirection(stick(8, 0), 0.05f), sf::Vector2f()) << "0.08 outside the smallest, 0.05";
}

TEST(ChooseDirection, ModeFourFallsBackToTheStickOnlyWhenTheKeysRest)
{
    // The rest vector is produced by cancelling keys rather than written as a literal, so mode
    // KeyboardThenController is tested on the zero that the keyboard really yields.
    const sf::Vector2f wAndS = keyboardDirection({true, false, true, false}); // cancels to rest
    const sf::Vector2f d = keyboardDirection({false, false, false, true});
    const sf::Vector2f stickLeft = controllerDirection(stick(-60, 0));
    // KeyboardThenController uses the keys unless they are at rest and then takes the stick.
    // KeyboardOnly never looks at the stick, ControllerOnly never looks at the keys, and the modes
    // 0, 3 and -1 all give no movement.
    const struct {
        std::int32_t mode;
        sf::Vector2f keyboard;
        MoveBytes move;
    } cases[] = {
        {KeyboardThenController, wAndS, {-60, 0}},
        {KeyboardThenController, d, {100, 0}},
        {KeyboardOnly, wAndS, {0, 0}},
        {KeyboardOnly, d, {100, 0}},
        {ControllerOnly, d, {-60, 0}},
        {0, d, {0, 0}},
        {3, d, {0, 0}},
        {-1, d, {0, 0}},
    };
    for (const auto& c : cases) {
        const MoveBytes move = moveOf(chooseDirection(c.mode, c.keyboard, stickLeft));
        EXPECT_EQ(move.x, c.move.x) << "mode " << c.mode;
        EXPECT_EQ(move.y, c.move.y) << "mode " << c.mode;
    }
}

TEST(PlayerMoveRequest, FullLeftUpIsTwoBytesOfMinusHundred)
{
    const sf::Vector2f direction = controllerDirection(stick(-100, -100));
    const wire::Writer message = wire::playerMoveRequest(moveAxis(direction.x), moveAxis(direction.y));
    // The last two bytes are the two axes, each -100 written as a signed byte in two's complement,
    // as the test name says.
    const std::vector<std::uint8_t> expected = {0x00, 0x00, 0x20, 0x00, 0x9C, 0x9C};
    EXPECT_EQ(message.bytes(), expected);
}

TEST(PlayerMoveRequest, AxesTruncateTowardZeroAndStayInRange)
{
    const struct {
        float component;
        int axis;
    } cases[] = {{0.999f, 99}, {-0.999f, -99}, {0.005f, 0}, {-0.005f, 0}, {1.27f, 100}, {-1.5f, -100}};
    // Scaled by 100 and truncated toward zero: 0.999 gives 99.9 and so 99, and 0.005 gives 0.5 and
    // so 0. Out-of-range components are clamped, so 1.27 gives 100 and -1.5 gives -100.
    for (const auto& c : cases)
        EXPECT_EQ(moveAxis(c.component), c.axis) << c.component;
}

TEST(SendingAllowed, EveryConditionMustHold)
{
    // The baseline is a state in which sending is allowed. Docked and matchTimerRanOut are left at
    // their defaults, which the "playing" case shows do not block sending.
    SendConditions playing;
    playing.localPlayerFound = true;
    playing.ready = true;
    playing.identified = true;
    playing.clientState = ClientState::InLobby;
    playing.activeLobbySet = true;
    playing.phase = wire::MatchPhase::Running;
    // 512 is the mode whose timer running out blocks sending, unlike GameModeTreasury and unlike
    // the unknown mode 7.
    playing.gameMode = 512;

    const struct {
        const char* what;
        void (*change)(SendConditions&);
        bool allowed;
    } cases[] = {
        {"playing", [](SendConditions&) {}, true},
        {"no local player", [](SendConditions& c) { c.localPlayerFound = false; }, false},
        {"not ready", [](SendConditions& c) { c.ready = false; }, false},
        {"docked", [](SendConditions& c) { c.docked = true; }, false},
        {"not identified", [](SendConditions& c) { c.identified = false; }, false},
        {"client state 0", [](SendConditions& c) { c.clientState = ClientState::MainMenu; }, false},
        {"client state 1", [](SendConditions& c) { c.clientState = ClientState::Joining; }, true},
        {"no active lobby", [](SendConditions& c) { c.activeLobbySet = false; }, false},
        {"lobby phase", [](SendConditions& c) { c.phase = wire::MatchPhase::Lobby; }, false},
        {"results phase", [](SendConditions& c) { c.phase = wire::MatchPhase::Results; }, false},
        {"Classic timer ran out", [](SendConditions& c) { c.matchTimerRanOut = true; }, false},
        {"Treasury timer ran out",
         [](SendConditions& c) {
             // Under GameModeTreasury an expired match timer still allows sending, while the same
             // expiry blocks Classic and mode 7.
             c.gameMode = wire::GameModeTreasury;
             c.matchTimerRanOut = true;
         },
         true},
        {"unknown mode, timer ran out",
         [](SendConditions& c) {
             c.gameMode = 7;
             c.matchTimerRanOut = true;
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case starts from a copy of the baseline, so exactly one condition differs from a
        // state that passes.
        SendConditions conditions = playing;
        c.change(conditions);
        EXPECT_EQ(sendingAllowed(conditions), c.allowed) << c.what;
    }
}

} // namespace
} // namespace rz
