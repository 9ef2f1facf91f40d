// How the lines of a numbered reply become one reply record: where a reply ends, what its code
// and text lines are, and which first lines are refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/net_reply.h"

namespace {

struct Parsed {
    int code = 0;
    std::vector<std::string> text;
    std::size_t linesTaken = 0;  // up to and including the line that completed the reply
    std::string error;
};

Parsed Parse(const std::vector<std::string>& lines) {
    TNetReplyBuilder builder;
    Parsed out;
    try {
        for (const std::string& line : lines) {
            ++out.linesTaken;
            if (builder.Add(FromUtf8(line), line.size() + 2)) break;
        }
    } catch (const ENetException& e) {
        out.error = e.what();
        return out;
    }
    out.code = builder.Reply().Code;
    for (const UString& t : builder.Reply().Text) out.text.push_back(ToUtf8(t));
    return out;
}

struct ReplyCase {
    const char* what;
    std::vector<std::string> lines;
    int code;
    std::vector<std::string> text;
    std::size_t linesTaken;
};

TEST(NetReply, LinesMakeOneReply) {
    const ReplyCase cases[] = {
        {"single line", {"220 Service ready", "230 next"}, 220, {"Service ready"}, 1},
        {"code alone", {"200"}, 200, {""}, 1},
        {"code and blank", {"200 "}, 200, {""}, 1},
        {"blanks around the line", {"  331 Password required  "}, 331, {"Password required"}, 1},
        {"text from the fifth character on", {"331   two blanks"}, 331, {"  two blanks"}, 1},
        {"empty lines skipped before", {"", "   ", "220 x"}, 220, {"x"}, 3},
        {"multi-line, coded last line",
         {"230-Welcome", "230-second", "  indented", "230 Login successful", "200 next"},
         230,
         {"Welcome", "second", "indented", "Login successful"},
         4},
        {"multi-line ends at the code alone", {"211-Features:", " UTF8", " CLNT", "211"}, 211,
         {"Features:", "UTF8", "CLNT", ""}, 4},
        {"another code inside does not end it", {"230-a", "220 not the end", "230 end"}, 230,
         {"a", "220 not the end", "end"}, 3},
        {"code followed by more digits is text", {"230-a", "2301 text", "230 end"}, 230, {"a", "2301 text", "end"}, 3},
        {"empty lines inside are skipped", {"230-a", "", "230 end"}, 230, {"a", "end"}, 3},
        {"no blank after the code", {"220x"}, 220, {""}, 1},
        {"fifth character on", {"220xyz"}, 220, {"yz"}, 1},
    };
    for (const ReplyCase& c : cases) {
        const Parsed p = Parse(c.lines);
        EXPECT_EQ(p.error, "") << c.what;
        EXPECT_EQ(p.code, c.code) << c.what;
        EXPECT_EQ(p.text, c.text) << c.what;
        EXPECT_EQ(p.linesTaken, c.linesTaken) << c.what;
    }
}

TEST(NetReply, CodeOutside100To999IsRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"099 low", "Reply Code is not valid: 099"},
        {"abc text", "Reply Code is not valid: abc"},
        {"2", "Reply Code is not valid: 2"},
        {"-20 x", "Reply Code is not valid: -20"},
        {"2a0 x", "Reply Code is not valid: 2a0"},
    };
    for (const auto& [line, message] : cases) EXPECT_EQ(Parse({line}).error, message) << line;
}

TEST(NetReply, AReplyHoldsAtMostOneMebibyte) {
    std::vector<std::string> lines{"230-start"};
    const std::string filler(1000, 'x');
    while (lines.size() < 1100) lines.push_back(filler);
    lines.push_back("230 end");
    EXPECT_EQ(Parse(lines).error, "Reply larger than 1048576 bytes.");

    lines.resize(1000);  // about 1 MB: still within the bound
    lines.push_back("230 end");
    EXPECT_EQ(Parse(lines).error, "");
}

TEST(NetReply, FormattedTextEndsEveryLineWithCrLf) {
    TNetReply reply;
    reply.Code = 530;
    reply.Text = {u"Login incorrect.", u"Bye"};
    EXPECT_EQ(reply.FormattedText(), u"Login incorrect.\r\nBye\r\n");
    const ENetReplyRFCError error(reply);
    EXPECT_EQ(error.Message(), u"Login incorrect.\r\nBye\r\n");
    EXPECT_EQ(error.ErrorCode, 530);
}

}  // namespace
