// The mail's encodings as exact texts for the cases that decide their form: where a
// quoted-printable line is cut, when a header text stays plain, when a parameter leaves the
// quoted string. Whole mails, as a mail reader parses them, are in mail_form_linux_test.cpp.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network/net_mail_encoding.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return lines;
}

TEST(MailEncoding, QuotedPrintableLinesNeverPassSeventySixCharacters) {
    const std::string a73(73, 'a'), a75(75, 'a');
    struct Case {
        const char* what;
        UString text;
        std::string encoded;
    };
    const Case cases[] = {
        {"76 characters fill a last line", UString(76, u'a'), std::string(76, 'a')},
        {"77 characters take a soft break after 75", UString(77, u'a'), a75 + "=\r\naa"},
        {"a blank at the end, written =20, fills 76", UString(73, u'a') + u" ", a73 + "=20"},
        {"a blank at the end that no longer fits goes on", UString(75, u'a') + u" ", a75 + "=\r\n=20"},
        {"a blank before a soft break stays", UString(74, u'a') + u" bc", std::string(74, 'a') + " =\r\nbc"},
        {"an escape is never cut", UString(74, u'a') + u"\u00E9", std::string(74, 'a') + "=\r\n=C3=A9"},
        {"=, controls and a tab at the end", u"x = y\u0001\t", "x =3D y=01=09"},
        {"a tab inside stays", u"a\tb", "a\tb"},
        {"every line break becomes CR LF", u"a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd"},
        {"the last line break stays", u"end\r\n\r\n", "end\r\n\r\n"},
        {"nothing", u"", ""},
    };
    for (const Case& c : cases) {
        const std::string encoded = QuotedPrintable(c.text);
        EXPECT_EQ(encoded, c.encoded) << c.what;
        for (const std::string& line : Lines(encoded)) EXPECT_LE(line.size(), kMailLineLength) << c.what;
    }
}

TEST(MailEncoding, HeaderTextStaysPlainOnlyWhereAReaderTakesItAsItIs) {
    struct Case {
        const char* what;
        UString text;
        std::string field;
    };
    const Case cases[] = {
        {"plain text", u"updater: EConvertError (Bug 1A2B3C4D; v1.0.0.14)",
         "Subject: updater: EConvertError (Bug 1A2B3C4D; v1.0.0.14)\r\n"},
        {"nothing", u"", "Subject:\r\n"},
        {"long plain text folds before a blank",
         u"The quick brown fox jumps over the lazy dog and keeps running past the barn into the field",
         "Subject: The quick brown fox jumps over the lazy dog and keeps running past\r\n"
         " the barn into the field\r\n"},
        {"beyond ASCII", u"Fehler \u00FCberall", "Subject: =?UTF-8?B?RmVobGVyIMO8YmVyYWxs?=\r\n"},
        {"what a reader would decode", u"=?UTF-8?B?SGk=?=", "Subject: =?UTF-8?B?PT9VVEYtOD9CP1NHaz0/PQ==?=\r\n"},
        {"a line break is a blank", u"one\r\ntwo", "Subject: one  two\r\n"},
        {"a blank at the end", u"x ", "Subject: =?UTF-8?B?eCA=?=\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnstructuredHeader("Subject", c.text), c.field) << c.what;
}

// Long texts beyond ASCII: encoded words of whole characters, none longer than 75, one a line.
TEST(MailEncoding, EncodedWordsFitTheirLines) {
    UString text;
    for (int i = 0; i < 40; ++i) text += u"\u00E9t\u00E9 \U0001F600 ";
    text += u"\u4E2D\u6587";
    for (const std::string name : {"Subject", "X-A-Field-Name-Of-Sixty-Characters-For-The-Limit-In-Its-Rule"}) {
        const std::vector<std::string> lines = Lines(UnstructuredHeader(name, text));
        ASSERT_GT(lines.size(), 3u) << name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), kMailLineLength) << name << " line " << i;
            const std::size_t word = lines[i].find("=?UTF-8?B?");
            if (word != std::string::npos) {
                EXPECT_LE(lines[i].size() - word, 75u) << lines[i];
            }
            if (i > 0) {
                EXPECT_TRUE(lines[i].starts_with(" =?UTF-8?B?")) << lines[i];
            }
        }
    }
}

TEST(MailEncoding, AParameterLeavesTheQuotedStringWhenItMust) {
    struct Case {
        const char* what;
        UString text;
        std::string field;
    };
    const std::string a44(44, 'a');
    const Case cases[] = {
        {"short ASCII", u"updater.el", "Content-Disposition: attachment; filename=\"updater.el\"\r\n"},
        {"ASCII on a line of its own", UString(50, u'a') + u".el",
         "Content-Disposition: attachment;\r\n filename=\"" + std::string(50, 'a') + ".el\"\r\n"},
        {"beyond ASCII", u"\u00E9t\u00E9 1.el", "Content-Disposition: attachment; filename*=UTF-8''%C3%A9t%C3%A9%201.el\r\n"},
        {"a quote", u"say \"hi\".el", "Content-Disposition: attachment; filename*=UTF-8''say%20%22hi%22.el\r\n"},
        {"what a reader would decode", u"=?UTF-8?B?SGk=?=",
         "Content-Disposition: attachment;\r\n filename*=UTF-8''%3D%3FUTF-8%3FB%3FSGk%3D%3F%3D\r\n"},
        {"long, in sections",
         UString(44, u'a') + u"\u00E9" + UString(80, u'b'),
         "Content-Disposition: attachment;\r\n filename*0*=UTF-8''" + a44 + "%C3%A9bbbbb;\r\n filename*1*=" +
             std::string(62, 'b') + ";\r\n filename*2*=" + std::string(13, 'b') + "\r\n"},
    };
    for (const Case& c : cases) {
        const std::string field = ParameterHeader("Content-Disposition", "attachment", "filename", c.text);
        EXPECT_EQ(field, c.field) << c.what;
        for (const std::string& line : Lines(field)) EXPECT_LE(line.size(), kMailLineLength) << c.what;
    }
}

TEST(MailEncoding, AddressesFoldBetweenThemAndCarryNoControls) {
    const std::vector<UString> many(4, u"updater-bugs@vorl.example");
    EXPECT_EQ(AddressHeader("To", many), "To: updater-bugs@vorl.example, updater-bugs@vorl.example,\r\n"
                                         " updater-bugs@vorl.example, updater-bugs@vorl.example\r\n");
    EXPECT_EQ(AddressHeader("From", {u"a\r\nb@\u00E9.example"}), "From: a??b@?.example\r\n");
    // One "?" a character, whatever it takes in UTF-16; a surrogate alone is a character too.
    EXPECT_EQ(AddressHeader("From", {u"\U0001F600@x.example"}), "From: ?@x.example\r\n");
    EXPECT_EQ(AddressHeader("From", {UString(u"a") + char16_t(0xDC00) + char16_t(0xD800) + u"b"}), "From: a??b\r\n");
}

// Blanks alone name nobody: on a line of their own they would end the header for some readers,
// and at the end of a full line they would make it longer than any line may be.
TEST(MailEncoding, AddressesOfBlanksAloneAreLeftOut) {
    struct Case {
        const char* what;
        std::vector<UString> addresses;
        std::string field;
    };
    const Case cases[] = {
        {"between others", {u"a", u"", u"   ", u"b"}, "To: a, b\r\n"},
        {"after a full line", {UString(70, u'x'), UString(10, u' ')}, "To: " + std::string(70, 'x') + "\r\n"},
        {"the only one", {u""}, "To:\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(AddressHeader("To", c.addresses), c.field) << c.what;
}

}  // namespace
