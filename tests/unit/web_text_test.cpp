// The web client's text handling: base URLs, form encoding, record lines, colour answers, picture headers.
#include "online/form_encoding.hpp"
#include "online/image_header.hpp"
#include "online/rank_colour.hpp"
#include "online/record_lines.hpp"
#include "online/web_address.hpp"
#include "tests/support/sample_images.hpp"

#include <gtest/gtest.h>

namespace {

struct AddressCase {
    const char* url;
    // A test row for one URL: whether it parses, and the host, port and request target expected if
    // it does.
    bool valid;
    const char* host;
    int port;
    const char* target; // of "./php/endpoints/stest.php"
};

TEST(WebAddress, TakesHostPortAndBasePathFromTheUrl)
{
    // Without a port the cases expect 80, the scheme may be left out, and a base path ("/orvane")
    // is put in front of the relative target with a slash; https, a port over 65535, a port with
    // letters and an empty host are all invalid.
    const AddressCase cases[] = {
        {"http://127.0.0.1:8080/", true, "127.0.0.1", 8080, "/./php/endpoints/stest.php"},
        {"http://example.test/", true, "example.test", 80, "/./php/endpoints/stest.php"},
        {"http://example.test", true, "example.test", 80, "/./php/endpoints/stest.php"},
        {"http://127.0.0.1:18100/orvane", true, "127.0.0.1", 18100, "/orvane/./php/endpoints/stest.php"},
        {"127.0.0.1:9000/", true, "127.0.0.1", 9000, "/./php/endpoints/stest.php"},
        {"https://secure.test/", false, "", 0, ""},
        {"http://host:99999/", false, "", 0, ""},
        {"http://host:80x/", false, "", 0, ""},
        {"http://:8080/", false, "", 0, ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.url);
        const rz::WebAddress address = rz::parseWebAddress(c.url);
        // ASSERT ends the whole test at the first validity mismatch; SCOPED_TRACE names the URL it
        // failed on.
        ASSERT_EQ(address.valid, c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(address.host, c.host);
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(rz::requestTarget(address, "./php/endpoints/stest.php"), c.target);
    }
    // A target that already starts with '/' does not get a second slash from the base path "/".
    EXPECT_EQ(rz::requestTarget(rz::parseWebAddress("http://h/"), "/img/avatars/42"), "/img/avatars/42");
}

TEST(FormEncoding, KeepsEveryValueWhole)
{
    // Letters, digits, '.', '-', '_' and '*' stay, a space becomes '+', and every other byte, each
    // byte of a UTF-8 letter included, becomes '%' with two uppercase hex digits, so '+' and '%'
    // in the text survive decoding.
    const std::pair<const char*, const char*> cases[] = {
        {"alice", "alice"},
        {"a&b=c d", "a%26b%3Dc+d"},
        {"100%", "100%25"},
        {"plus+sign", "plus%2Bsign"},
        {"dots.dash-under_star*", "dots.dash-under_star*"},
        {"\xC3\xA9", "%C3%A9"},
        {"", ""},
    };
    for (const auto& [plain, encoded] : cases)
        EXPECT_EQ(rz::formEncode(plain), encoded) << plain;
}

struct RecordCase {
    // A test row: a record answer, the source it came from, and the User fields expected after
    // reading it.
    const char* name;
    const char* answer;
    rz::RecordSource source;
    std::int32_t id;
    std::int32_t rank;
    const char* username;
    const char* displayName;
    const char* realName;
    std::int32_t sex;
    std::vector<std::string> groups;
};

TEST(RecordLines, ReadTheUserRecordAnswer)
{
    using rz::RecordSource;
    // Left as laid out: one case a line.
    // clang-format off
    const RecordCase cases[] = {
        {"all keys", "id=7\nrank=12\nuser=alice\ndisp=Alice A\nreal=Alice Ames\nsex=1\ngrps=a,b,c\n",
         RecordSource::Login, 7, 12, "alice", "Alice A", "Alice Ames", 1, {"a", "b", "c"}},
        {"later lines win", "id=1\nid=2\nuser=x\nuser=y", RecordSource::Login, 2, 0, "y", "Guest", "Guest", 0, {}},
        {"value holding =", "disp=x=y", RecordSource::Login, -1, 0, "Guest", "x=y", "Guest", 0, {}},
        {"no = ignored, unknown keys ignored", "hello\nDISP=z\ncolour=red\nid=3", RecordSource::Login, 3, 0,
         "Guest", "Guest", "Guest", 0, {}},
        {"empty groups", "grps=", RecordSource::Login, -1, 0, "Guest", "Guest", "Guest", 0, {}},
        {"lenient integers", "id=  42abc\nrank=-5\nsex=+3", RecordSource::Login, 42, -5, "Guest", "Guest", "Guest",
         3, {}},
        {"bad numbers keep the old value", "id=abc\nrank=99999999999\nsex=", RecordSource::Login, -1, 0, "Guest",
         "Guest", "Guest", 0, {}},
        {"carriage return stays in the value", "user=bob\r\n", RecordSource::Login, -1, 0, "bob\r", "Guest", "Guest",
         0, {}},
        {"public profile does not read real", "real=Secret\nuser=carol", RecordSource::PublicProfile, -1, 0, "carol",
         "Guest", "Guest", 0, {}},
        {"a quote swallows the following lines", "disp=\"Quote\nuser=hidden\nid=9", RecordSource::Login, -1, 0,
         "Guest", "\"Quote\nuser=hidden\nid=9", "Guest", 0, {}},
    };
    // clang-format on
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new User for each case, so the defaults seen above come from the type and not from an
        // earlier case.
        rz::User user;
        rz::readRecordLines(user, c.answer, c.source);
        EXPECT_EQ(user.id, c.id);
        EXPECT_EQ(user.rank, c.rank);
        EXPECT_EQ(user.username, c.username);
        EXPECT_EQ(user.displayName, c.displayName);
        EXPECT_EQ(user.realName, c.realName);
        EXPECT_EQ(user.sex, c.sex);
        EXPECT_EQ(user.groups, c.groups);
    }
}

TEST(RankColour, ReadsEveryColourFormWithoutThrowing)
{
    struct Case {
        const char* answer;
        sf::Color colour;
    };
    // The cases fit pieces ceil(length / 3) digits wide after an optional '#' and a trailing
    // newline: a one-digit piece is doubled (f gives ff, 1 gives 0x11 = 17), a shorter last piece
    // is read as it stands (f gives 15), an absent piece gives 0, and empty text gives 170, 0, 0.
    const Case
        cases[] =
            {
                {"ff8800", {255, 136, 0}},   {"#ff8800", {255, 136, 0}},
                {"f80", {255, 136, 0}},      {"#F80", {255, 136, 0}},
                {"", {170, 0, 0}},           {"#", {170, 0, 0}},
                {"1", {17, 0, 0}},                                    // the pieces of green and blue start past the end
                {"#f", {255, 0, 0}},         {"ff88", {255, 136, 0}}, // width 2: the blue piece is empty
                {"ff880", {255, 136, 0}},    {"ff88f", {255, 136, 15}},
                {"zz88qq", {0, 136, 0}}, // no hexadecimal digit: 0
                {"ff8800\n", {255, 136, 0}},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        sf::Color colour;
        ASSERT_NO_THROW(colour = rz::colourFromText(c.answer));
        EXPECT_EQ(colour.r, c.colour.r);
        EXPECT_EQ(colour.g, c.colour.g);
        EXPECT_EQ(colour.b, c.colour.b);
        EXPECT_EQ(colour.a, 255);
    }
}

TEST(RankColour, KeyIsUnsignedRankNameAndIndex)
{
    // The rank is printed as a 32-bit unsigned number, so -1 becomes 4294967295.
    EXPECT_EQ(rz::rankColourKey(12, "alice"), "12::alice::3");
    EXPECT_EQ(rz::rankColourKey(-1, "Bob"), "4294967295::Bob::3");
}

TEST(ImageHeader, ReadsDeclaredSizesAndRefusesHugeOrUnknownPictures)
{
    using rz::test::jpegDeclaring;
    using rz::test::pngDeclaring;
    struct Case {
        const char* name;
        std::string bytes;
        bool known;
        unsigned width, height;
        bool decodable;
    };
    // A size is read from a well-formed PNG or JPEG header alone, even at 30000 x 30000; decodable
    // further needs both sides between 1 and 1024, so 1024 passes and 1025, 4000 and 0 do not. Cut
    // headers and other text give no size.
    const Case cases[] = {
        {"tiny png", rz::test::tinyPng(), true, 3, 3, true},
        {"png at the limit", pngDeclaring(1024, 1024), true, 1024, 1024, true},
        {"png too wide", pngDeclaring(1025, 10), true, 1025, 10, false},
        {"png declaring 30000 x 30000", pngDeclaring(30000, 30000), true, 30000, 30000, false},
        {"png of zero width", pngDeclaring(0, 5), true, 0, 5, false},
        {"jpeg", jpegDeclaring(640, 480), true, 640, 480, true},
        {"jpeg too tall", jpegDeclaring(100, 4000), true, 100, 4000, false},
        {"truncated png", pngDeclaring(10, 10).substr(0, 20), false, 0, 0, false},
        {"truncated jpeg", jpegDeclaring(10, 10).substr(0, 24), false, 0, 0, false},
        {"html error page", "<html>Not Found</html>", false, 0, 0, false},
        {"empty", "", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto size = rz::readImageSize(c.bytes);
        ASSERT_EQ(size.has_value(), c.known);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
        EXPECT_EQ(rz::isDecodableAvatar(c.bytes), c.decodable);
    }
}

} // namespace
