/*
 * Tests platform::GetComputerName on Linux: the COMPUTERNAME variable is used as it is, or else
 * the host name upper-cased and cut to 15 characters, and the call fails on an empty name or a
 * buffer that is too small.
 */
#include <unistd.h>

#include <climits>

#include <gtest/gtest.h>

#include "platform/computer_name.h"
#include "support/environment.h"
#include "support/workstation.h"

namespace {

std::u16string Ask(std::uint32_t capacity, bool& ok) {
    char16_t buffer[256] = {};
    // size goes in as the capacity and comes out as the length written, which is how many
    // characters the result takes.
    std::uint32_t size = capacity;
    ok = platform::GetComputerName(buffer, size);
    return ok ? std::u16string(buffer, size) : std::u16string();
}

TEST(ComputerName, TheVariableWinsAndKeepsItsCase) {
    const ComputerNamed name("HeRoN");
    bool ok = false;
    EXPECT_EQ(Ask(256, ok), u"HeRoN");
    EXPECT_TRUE(ok);
}

TEST(ComputerName, HostNameIsUpperCasedAndCutTo15) {
    const ChangedVariable unnamed("COMPUTERNAME", std::nullopt);  // the host name is all there is
    char host[HOST_NAME_MAX + 1] = {};
    // Passing sizeof host - 1 keeps the last byte zero even if gethostname truncates the name.
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    std::u16string expected;
    for (const char* p = host; *p && expected.size() < 15; ++p)
        expected += static_cast<char16_t>(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    bool ok = false;
    EXPECT_EQ(Ask(256, ok), expected);
    EXPECT_TRUE(ok);
}

TEST(ComputerName, FailsWhenEmptyOrTooLongForTheBuffer) {
    bool ok = true;
    {
        const ComputerNamed name("");
        Ask(256, ok);
        EXPECT_FALSE(ok);
    }
    const ComputerNamed name("WORKSTATION");
    char16_t buffer[256] = {};
    std::uint32_t size = 11;  // no room for the NUL
    EXPECT_FALSE(platform::GetComputerName(buffer, size));
    // On failure size reports the room needed, 11 characters plus the NUL, which is 12, and the
    // buffer is left empty.
    EXPECT_EQ(size, 12u);
    EXPECT_EQ(buffer[0], u'\0');
}

}  // namespace
