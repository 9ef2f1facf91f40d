#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "network/http_test_support.h"
#include "network/memory_stream.h"

namespace {

std::span<const std::byte> Bytes(const char* text) { return std::as_bytes(std::span(text, std::strlen(text))); }

TEST(MemoryStream, WritesReadsAndSeeks) {
    TMemoryStream stream;
    stream.Write(Bytes("hello world"));
    EXPECT_EQ(stream.Position(), 11);
    stream.SetPosition(6);
    stream.Write(Bytes("there!"));
    EXPECT_EQ(Text(stream), "hello there!");
    stream.SetPosition(0);
    char buffer[5];
    EXPECT_EQ(stream.Read(std::as_writable_bytes(std::span(buffer))), 5u);
    EXPECT_EQ(std::string(buffer, 5), "hello");
}

// Bytes that were cut off must not come back when the stream grows again, and a gap written
// past the end reads as zeros.
TEST(MemoryStream, GrowingAgainShowsZerosNotOldBytes) {
    TMemoryStream stream;
    stream.Write(Bytes("secret"));
    stream.SetSize(2);
    EXPECT_EQ(stream.Position(), 2);
    stream.SetSize(6);
    EXPECT_EQ(Text(stream), std::string("se\0\0\0\0", 6));
    stream.SetSize(1);
    stream.SetPosition(4);
    stream.Write(Bytes("x"));
    EXPECT_EQ(Text(stream), std::string("s\0\0\0x", 5));
}

TEST(MemoryStream, WindowIsTheMemoryFromThePositionToTheSize) {
    TMemoryStream stream;
    EXPECT_TRUE(stream.WritableWindow().empty());
    stream.SetSize(8);
    stream.SetPosition(3);
    const auto window = stream.WritableWindow();
    ASSERT_EQ(window.size(), 5u);
    std::memcpy(window.data(), "abcde", 5);
    EXPECT_EQ(Text(stream), std::string("\0\0\0abcde", 8));
}

TEST(MemoryStream, SizeBeyondTheMachineFailsAndKeepsTheStream) {
    TMemoryStream stream;
    stream.Write(Bytes("kept"));
    for (const std::int64_t size : {std::int64_t{1} << 50, INT64_MAX, std::int64_t{-1}})
        EXPECT_THROW(stream.SetSize(size), EOutOfMemory) << size;
    EXPECT_EQ(Text(stream), "kept");
    EXPECT_EQ(stream.Position(), 4);
}

TEST(MemoryStream, LargeWritesKeepEveryByte) {
    TMemoryStream stream;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        const std::string piece(1000 + i, static_cast<char>('a' + i % 26));
        stream.Write(std::as_bytes(std::span(piece)));
        expected += piece;
    }
    EXPECT_EQ(Text(stream), expected);
}

TEST(MemoryStream, MoveOutHandsOverEverythingInOrderAndEmpties) {
    TMemoryStream stream;
    std::string expected(40 * 1024 * 1024 + 5, '\0');
    for (size_t i = 0; i < expected.size(); i += 4096) expected[i] = static_cast<char>(i / 4096);
    stream.Write(std::as_bytes(std::span(expected)));
    std::string moved;
    size_t pieces = 0;
    stream.MoveOut([&](std::span<const std::byte> piece) {
        moved.append(reinterpret_cast<const char*>(piece.data()), piece.size());
        ++pieces;
    });
    EXPECT_TRUE(moved == expected);
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);

    stream.Write(Bytes("again"));
    EXPECT_THROW(stream.MoveOut([](std::span<const std::byte>) { throw EOutOfMemory(u"disk full"); }), EOutOfMemory);
    EXPECT_EQ(stream.Size(), 0) << "emptied on every path";
    stream.Write(Bytes("usable"));
    EXPECT_EQ(Text(stream), "usable");
}

}  // namespace
