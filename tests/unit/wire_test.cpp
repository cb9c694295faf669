/*
 * Checks the field writers and readers against fixed byte sequences: the Writer's output is
 * compared with literal big-endian bytes, then a Reader over those bytes must return the same
 * values. The other tests pin down the failure rules: once a read runs past the end, the reader
 * reports failedRead, every later read yields zero and remaining() is zero, and canHold compares a
 * declared count against the bytes that are left.
 */
#include "protocol/wire.hpp"

#include <gtest/gtest.h>

using namespace rz::wire;

namespace {

TEST(Wire, FieldsAreBigEndianAndStringsCounted)
{
    Writer w;
    // PlayerMove's opcode 8192 is four big-endian bytes 0,0,0x20,0; each i8 of -100 is one byte
    // 256-100 = 0x9C.
    w.opcode(PlayerMove).i8(-100).i8(-100);
    EXPECT_EQ(w.bytes(), (std::vector<std::uint8_t>{0x00, 0x00, 0x20, 0x00, 0x9C, 0x9C}));

    Writer s;
    s.u16(0x1234).u64(0x0102030405060708ull).string("ab").boolean(true);
    // The u64 puts its most significant byte first; a string is a four-byte length (2) followed by
    // its bytes, and true is the single byte 1.
    EXPECT_EQ(s.bytes(), (std::vector<std::uint8_t>{0x12, 0x34, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 2, 'a', 'b', 1}));
}

TEST(Wire, ReadsBackWhatWasWritten)
{
    Writer w;
    w.u8(200).i8(-3).boolean(false).u16(65535).i16(-2).u32(4000000000u).i32(-5).u64(1ull << 40).string("héllo");
    // Each read must follow the order of the writes, since nothing in the bytes marks where one
    // field ends.
    Reader r(w.bytes());
    EXPECT_EQ(r.u8(), 200);
    EXPECT_EQ(r.i8(), -3);
    EXPECT_FALSE(r.boolean());
    EXPECT_EQ(r.u16(), 65535);
    EXPECT_EQ(r.i16(), -2);
    EXPECT_EQ(r.u32(), 4000000000u);
    EXPECT_EQ(r.i32(), -5);
    EXPECT_EQ(r.u64(), 1ull << 40);
    EXPECT_EQ(r.string(), "héllo");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(Wire, NonZeroByteReadsTrue)
{
    const std::uint8_t bytes[] = {7};
    Reader r(bytes, 1);
    EXPECT_TRUE(r.boolean());
}

TEST(Wire, ReadingPastTheEndIsStickyAndYieldsZeros)
{
    const std::uint8_t bytes[] = {0, 0, 0, 9, 'a', 'b', 0x12};
    Reader r(bytes, sizeof bytes);
    EXPECT_EQ(r.string(), ""); // declares 9 bytes, holds 2
    EXPECT_TRUE(r.failedRead());
    EXPECT_EQ(r.u8(), 0); // sticky: the byte that is there is not read any more
    EXPECT_EQ(r.u64(), 0u);
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(Wire, CountsAreCheckedAgainstTheBytesLeft)
{
    Writer w;
    w.u16(60000);
    Reader r(w.bytes());
    const std::uint16_t count = r.u16();
    // A count of 60000 entries of 7 bytes each cannot fit in the zero bytes left after the count;
    // a count of zero fits whatever remains.
    EXPECT_FALSE(r.canHold(count, 7));
    EXPECT_TRUE(r.canHold(0, 7));
}

} // namespace
