// The event table and the shortcuts, driven with synthetic events (no window).
#include "app/actions.hpp"
#include "app/events.hpp"
#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "match/match_group.hpp"
#include "match/roster.hpp"
#include "online/user.hpp"
#include "net/connection_state.hpp"
#include "net/input_mode.hpp"
#include "tests/support/state_printing.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The key event is built with every modifier flag (alt, control, shift, system) off.
sf::Event keyReleased(sf::Keyboard::Key key)
{
    sf::Event event;
    event.type = sf::Event::KeyReleased;
    event.key = sf::Event::KeyEvent{key, false, false, false, false};
    return event;
}

// A press differs from a release only in its event type.
sf::Event keyPressed(sf::Keyboard::Key key)
{
    sf::Event event = keyReleased(key);
    event.type = sf::Event::KeyPressed;
    return event;
}

// TextEntered carries one UTF-32 code point.
sf::Event typed(std::uint32_t code)
{
    sf::Event event;
    event.type = sf::Event::TextEntered;
    event.text.unicode = code;
    return event;
}

sf::Event mouseButton(sf::Event::EventType type, sf::Mouse::Button button)
{
    sf::Event event;
    event.type = type;
    // The position is 0, 0; only the button matters to the handlers tested.
    event.mouseButton = sf::Event::MouseButtonEvent{button, 0, 0};
    return event;
}

// handleEvent works on process-wide state: frame state, mouse, connection, match phase and input
// mode. Each test therefore starts on the main menu, unidentified, with no match phase and
// keyboard-then-controller input. TearDown reruns SetUp so that whatever runs next sees the same
// state.
class EventTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        frameState() = FrameState{};
        mouse() = MouseState{};
        connection().clientState.store(ClientState::MainMenu);
        connection().identified.store(false);
        matchPhase().store(wire::MatchPhase::None);
        inputMode().store(KeyboardThenController);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(EventTable, ClosedAsksToCloseTheWindow)
{
    sf::Event closed;
    closed.type = sf::Event::Closed;
    EXPECT_EQ(handleEvent(closed), EventOutcome::CloseWindow);
    EXPECT_EQ(handleEvent(keyReleased(sf::Keyboard::Escape)), EventOutcome::Continue);
}

TEST_F(EventTable, MouseButtonsZeroToTwoOnly)
{
    // Only buttons 0 to 2 are tracked. The middle press marks index 2 and the left release marks
    // index 0. XButton1 is dropped, so index 1 (right) stays up.
    handleEvent(mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::Middle));
    handleEvent(mouseButton(sf::Event::MouseButtonReleased, sf::Mouse::Left));
    handleEvent(mouseButton(sf::Event::MouseButtonPressed, sf::Mouse::XButton1));
    EXPECT_EQ(mouse().buttons[0], ButtonReleased);
    EXPECT_EQ(mouse().buttons[1], ButtonUp);
    EXPECT_EQ(mouse().buttons[2], ButtonPressed);
}

TEST_F(EventTable, EscapeActsOnReleaseAndOnlyWhileIdentifiedAwayFromTheMenu)
{
    connection().clientState.store(ClientState::Statistics);
    // Escape needs an identified connection; without one the state stays on Statistics.
    handleEvent(keyReleased(sf::Keyboard::Escape)); // not identified
    EXPECT_EQ(connection().clientState.load(), ClientState::Statistics);

    connection().identified.store(true);
    // Pressing Escape does nothing; the action comes on release.
    handleEvent(keyPressed(sf::Keyboard::Escape)); // held, not released
    EXPECT_EQ(connection().clientState.load(), ClientState::Statistics);
    handleEvent(keyReleased(sf::Keyboard::Escape));
    EXPECT_EQ(connection().clientState.load(), ClientState::MainMenu);

    handleEvent(keyReleased(sf::Keyboard::Escape)); // on the menu: nothing
    EXPECT_EQ(connection().clientState.load(), ClientState::MainMenu);

    connection().clientState.store(ClientState::InLobby);
    frameState().chatActive = true;
    // In a lobby with the chat open, Escape closes the chat first and leaves the lobby state
    // alone.
    handleEvent(keyReleased(sf::Keyboard::Escape)); // first Escape in a lobby closes the chat
    EXPECT_FALSE(frameState().chatActive);
    EXPECT_EQ(connection().clientState.load(), ClientState::InLobby);
}

TEST_F(EventTable, TypingGoesIntoTheChatOnlyWhileItIsOpen)
{
    connection().clientState.store(ClientState::InLobby);
    // Text typed while the chat is closed is dropped.
    handleEvent(typed('a'));
    EXPECT_EQ(frameState().chatInput, ""); // chat closed

    // Releasing Enter in a lobby opens the chat.
    handleEvent(keyReleased(sf::Keyboard::Enter));
    EXPECT_TRUE(frameState().chatActive);
    // The codes between "hi" and the backspaces (8) exercise filtering. The four backspaces must
    // leave nothing before "ok", so only "ok" is left in the end.
    for (std::uint32_t code : {std::uint32_t('h'), std::uint32_t('i'), 31u, 128u, 129u, 0x263Au, 8u, 8u, 8u, 8u,
                               std::uint32_t('o'), std::uint32_t('k')})
        handleEvent(typed(code));
    EXPECT_EQ(frameState().chatInput, "ok");

    frameState().chatInput.clear();
    // Enter on an empty line sends nothing and leaves the chat open.
    handleEvent(keyReleased(sf::Keyboard::Enter)); // empty line: nothing sent, chat stays open
    EXPECT_TRUE(frameState().chatActive);
    EXPECT_EQ(frameState().chatInput, "");
}

TEST_F(EventTable, ChatKeysCountInALobbyOrDuringMatchPhaseOne)
{
    const struct {
        ClientState state;
        wire::MatchPhase phase;
        bool allowed;
    } cases[] = {
        {ClientState::MainMenu, wire::MatchPhase::None, false},
        {ClientState::Statistics, wire::MatchPhase::None, false},
        {ClientState::InLobby, wire::MatchPhase::None, true},
        {ClientState::InLobby, wire::MatchPhase::Running, true},
        {ClientState::MainMenu, wire::MatchPhase::Lobby, true},
        {ClientState::Joining, wire::MatchPhase::Results, false},
    };
    // Each row checks chatKeysAllowed and also that Enter opens the chat exactly when it is
    // allowed. chatActive is reset first so every row starts closed. The MainMenu row with the
    // Lobby phase shows that the phase alone is enough.
    for (const auto& c : cases) {
        connection().clientState.store(c.state);
        matchPhase().store(c.phase);
        EXPECT_EQ(chatKeysAllowed(), c.allowed) << "state " << c.state << " phase " << c.phase;
        frameState().chatActive = false;
        handleEvent(keyReleased(sf::Keyboard::Enter));
        EXPECT_EQ(frameState().chatActive, c.allowed) << "state " << c.state << " phase " << c.phase;
    }
}

TEST_F(EventTable, KeypadMinusSwitchesBetweenKeyboardOnlyAndKeyboardThenController)
{
    // The keypad minus toggles the mode on release only; the press leaves it unchanged.
    handleEvent(keyPressed(sf::Keyboard::Subtract));
    EXPECT_EQ(inputMode().load(), KeyboardThenController);
    handleEvent(keyReleased(sf::Keyboard::Subtract));
    EXPECT_EQ(inputMode().load(), KeyboardOnly);
    handleEvent(keyReleased(sf::Keyboard::Subtract));
    EXPECT_EQ(inputMode().load(), KeyboardThenController);
}

TEST_F(EventTable, ControllerButtonsAreRememberedInEveryState)
{
    // runControllerShortcuts writes both flags into frame state each call, even on the main menu,
    // so the second call clears button 6 and sets button 7.
    runControllerShortcuts(true, false);
    EXPECT_TRUE(frameState().controllerButton6WasPressed);
    EXPECT_FALSE(frameState().controllerButton7WasPressed);
    runControllerShortcuts(false, true);
    EXPECT_FALSE(frameState().controllerButton6WasPressed);
    EXPECT_TRUE(frameState().controllerButton7WasPressed);
}

// localPlayerReady looks for the roster entry whose user's username equals the logged-in user's,
// and returns that entry's ready flag. With no match it returns nothing. The global user is saved
// and restored, and an empty roster is published at the end so later tests find no players.
TEST_F(EventTable, LocalPlayerReadyComesFromTheRosterRecordOfTheLoggedInUser)
{
    auto roster = std::make_shared<PlayerList>();
    Player other;
    other.name = "other";
    auto otherUser = std::make_shared<User>();
    otherUser->username = "other";
    other.user = otherUser;
    roster->add(other);
    Player me;
    me.name = "me";
    auto meUser = std::make_shared<User>();
    meUser->username = "me";
    me.user = meUser;
    me.ready = true;
    roster->add(me);
    publishRoster(roster);

    const User saved = localUser();
    EXPECT_FALSE(localPlayerReady().has_value()); // a guest has no record
    localUser().id = 7;
    localUser().username = "me";
    // With id 7 and username "me", the ready flag of the second entry comes back.
    EXPECT_EQ(localPlayerReady(), std::optional<bool>(true));
    localUser().username = "absent";
    EXPECT_FALSE(localPlayerReady().has_value());
    localUser() = saved;
    publishRoster(std::make_shared<PlayerList>());
}

} // namespace
} // namespace rz
