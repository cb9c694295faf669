// Chat and the matchmaking queue of the game logic.
#include "tests/server/logic_harness.hpp"

#include <gtest/gtest.h>

namespace rz::test {
namespace {

// Three clients at distinct endpoints; SetUp seats a and b together and outsider in another lobby.
const Endpoint a = clientAt(1), b = clientAt(2), outsider = clientAt(3);

class ChatLogic : public ::testing::Test {
protected:
    // Every ChatLogic test starts here. Each client is identified under its own user name, a and b
    // join "Cinder Hall", and outsider joins "Gem Vault".
    void SetUp() override
    {
        h.identify(a, "demo");
        h.identify(b, "demo2");
        h.identify(outsider, "demo3");
        h.join(a, "Cinder Hall");
        h.join(b, "Cinder Hall");
        h.join(outsider, "Gem Vault");
    }
    LogicHarness h;
};

TEST_F(ChatLogic, ALineGoesToEveryMemberUnderTheSendersUserName)
{
    const Outbox out = h.chat(b, "hello there");
    // The loop includes b, so the sender also hears its own line back.
    for (const Endpoint& member : {a, b}) {
        const auto lines = chatsTo(out, member);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].sender, "demo2");
        EXPECT_EQ(lines[0].text, "hello there");
    }
    EXPECT_TRUE(sentTo(out, outsider).empty()) << "other lobbies hear nothing";
}

TEST_F(ChatLogic, LinesAreCleanedAndCappedInLength)
{
    struct Case {
        std::string sent;
        std::string delivered; // empty: nothing is delivered
    };
    // Spaces at either end are trimmed, and control characters are removed, not replaced. So
    // "bell\x07 and\ttab" keeps the real space but joins "and" and "tab". A blank or empty line
    // delivers nothing, and 500 bytes are cut to MaxChatBytes.
    const std::vector<Case> cases = {
        {"  padded  ", "padded"},
        {"bell\x07 and\ttab", "bell andtab"},
        {"   ", ""},
        {"", ""},
        {std::string(500, 'x'), std::string(server::MaxChatBytes, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        // Ten seconds between lines keeps the flood limit out of these cases.
        h.advance(10000); // a fresh allowance for each line
        const auto lines = chatsTo(h.chat(a, c.sent), b);
        if (c.delivered.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, c.delivered);
        }
    }
}

TEST_F(ChatLogic, AFloodIsCutWithOneNoticeToTheFlooder)
{
    int delivered = 0, notices = 0;
    // Twenty lines with no time passing: only ChatBurstLines of them reach b. The flooder gets a
    // single "$server" notice for the whole flood, not one per dropped line.
    for (int i = 0; i < 20; ++i) {
        const Outbox out = h.chat(a, "spam " + std::to_string(i));
        delivered += static_cast<int>(chatsTo(out, b).size());
        for (const auto& line : chatsTo(out, a))
            notices += line.sender == "$server";
    }
    EXPECT_EQ(delivered, server::ChatBurstLines);
    EXPECT_EQ(notices, 1);

    // The allowance refills: a line a second gets through again, and a later flood earns a new notice.
    h.advance(1000);
    EXPECT_EQ(chatsTo(h.chat(a, "calm again"), b).size(), 1u);
    notices = 0;
    // Five lines at once exceed what one second refilled, and exactly one fresh notice is expected
    // among them.
    for (int i = 0; i < 5; ++i)
        for (const auto& line : chatsTo(h.chat(a, "again"), a))
            notices += line.sender == "$server";
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(chatsTo(h.chat(b, "my own allowance"), a).size(), 1u) << "caps are per client";
}

TEST_F(ChatLogic, BotsChatRarelyAndRepeatablyWithTheSameSeed)
{
    // Each call builds a fresh harness with quietSettings, a 90 s mean bot chat interval and the
    // given seed. It runs thirty minutes of time and collects lines as "sender: text".
    const auto botLines = [](std::uint32_t seed) {
        server::GameSettings settings = quietSettings();
        settings.botChatMeanIntervalMs = 90000;
        settings.seed = seed;
        LogicHarness h(settings);
        h.identify(a, "demo");
        h.join(a, "Cinder Hall");
        std::vector<std::string> lines;
        for (const auto& line : chatsTo(h.advance(30 * 60 * 1000, 100), a))
            lines.push_back(line.sender + ": " + line.text);
        return lines;
    };
    const auto lines = botLines(3);
    // Thirty minutes at one line per ninety seconds on average: about twenty.
    EXPECT_GE(lines.size(), 5u);
    // 1800 s at one line per 90 s averages 20, so the band 5..50 allows for randomness.
    EXPECT_LE(lines.size(), 50u);
    for (const auto& line : lines)
        EXPECT_EQ(line.rfind("bot", 0), 0u) << line;
    // A second run with seed 3 must give the identical list.
    EXPECT_EQ(lines, botLines(3));
}

class QueueLogic : public ::testing::Test {
protected:
    // Sends a QueueJoin request whose i32 is the queue type, casual unless given.
    Outbox queueUp(const Endpoint& who, std::int32_t type = wire::QueueCasual)
    {
        auto message = request(wire::QueueJoin);
        message.i32(type);
        return h.send(who, message);
    }
    LogicHarness h;
};

TEST_F(QueueLogic, QueueJoinIsConfirmedAndPlacedWithinTwoSecondsInTheFullestOpenLobby)
{
    h.identify(a, "demo");
    h.identify(b, "demo2");
    h.join(b, "Gear Hoard");

    // The immediate answer is only the QueueJoin confirmation; placement happens on a later tick.
    EXPECT_EQ(opcodesTo(queueUp(a), a), (std::vector<std::uint32_t>{wire::QueueJoin}));
    const Outbox out = h.advance(2000);
    const auto toA = sentTo(out, a);
    // Expected order to a: QueueLeave, JoinLobby, Roster, Ready, MatchUpdate.
    ASSERT_GE(toA.size(), 5u);
    EXPECT_EQ(opcodeOf(toA[0]), wire::QueueLeave);
    EXPECT_EQ(readJoinLobby(toA[1]), "RZ-202") << "the open lobby with the most members";
    EXPECT_EQ(opcodeOf(toA[2]), wire::Roster);
    EXPECT_EQ(opcodeOf(toA[3]), wire::Ready);
    EXPECT_EQ(opcodeOf(toA[4]), wire::MatchUpdate);
    EXPECT_EQ(h.logic.queueSize(), 0u);
    EXPECT_EQ(h.logic.lobbies()[3].humanCount(), 2u);
}

TEST_F(QueueLogic, OtherQueuesAndGuestsAreRefusedSilentlyAndASeatedClientIsToldItsLobbyAgain)
{
    h.identify(a, "demo");
    // Ranked and type 0 are refused with nothing sent back, as is a guest identified with an empty
    // name.
    EXPECT_TRUE(queueUp(a, wire::QueueRanked).empty());
    EXPECT_TRUE(queueUp(a, 0).empty());
    h.identify(outsider, "");
    EXPECT_TRUE(queueUp(outsider).empty());
    h.identify(b, "demo2");
    h.join(b, "Cinder Hall");
    // Its placement may have been lost on the way: it hears its lobby again instead of a place in the queue.
    const auto answer = sentTo(queueUp(b), b);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(readJoinLobby(answer.front()), "RZ-101");
    EXPECT_EQ(h.logic.queueSize(), 0u);
    EXPECT_EQ(h.logic.lobbies()[0].humanCount(), 1u);
}

TEST_F(QueueLogic, QueuedClientsWaitWhileNoLobbyIsOpen)
{
    // Every lobby full of humans is out of reach; there are six test humans, so make them fill one
    // lobby and start matches in the others.
    for (int i = 1; i <= 5; ++i) {
        h.identify(clientAt(i), i == 1 ? "demo" : "demo" + std::to_string(i));
        h.join(clientAt(i), "Cinder Hall");
    }
    // Lobbies 1 to 3 each get one extra human who readies. Advancing past the countdown starts
    // their matches, so no lobby is open to the queue.
    for (int lobby = 1; lobby < 4; ++lobby) {
        const int id = 10 + lobby;
        h.accounts.addHuman(id, "t" + std::to_string(id), "user" + std::to_string(id), "User");
        h.identify(clientAt(id), "t" + std::to_string(id));
        h.join(clientAt(id), server::lobbyCatalogue()[lobby].name);
        h.ready(clientAt(id), true);
    }
    h.advance(h.settings.countdownMs + 100);
    h.identify(clientAt(6), "demo6");
    queueUp(clientAt(6));
    // Three seconds, longer than the two-second placement elsewhere, and the client is still
    // waiting.
    h.advance(3000);
    EXPECT_EQ(h.logic.queueSize(), 1u);

    // Someone leaves the full lobby: the next tick places the waiting client there.
    h.send(clientAt(5), request(wire::LeaveLobby));
    const Outbox out = h.advance(100);
    // Index 1 because the first message is QueueLeave, as in the placement test.
    EXPECT_EQ(readJoinLobby(sentTo(out, clientAt(6)).at(1)), "RZ-101");
    EXPECT_EQ(h.logic.queueSize(), 0u);
}

TEST_F(QueueLogic, JoiningALobbyWhileQueuedLeavesTheQueueFirst)
{
    h.identify(a, "demo");
    queueUp(a);
    const Outbox out = h.join(a, "Ember Court");
    const auto opcodes = opcodesTo(out, a);
    ASSERT_GE(opcodes.size(), 2u);
    // QueueLeave must come before JoinLobby, so the client leaves the queue before it is seated.
    EXPECT_EQ(opcodes[0], wire::QueueLeave);
    EXPECT_EQ(opcodes[1], wire::JoinLobby);
    EXPECT_EQ(h.logic.queueSize(), 0u);
}

} // namespace
} // namespace rz::test
