// Mails as a strict mail reader takes them: the crash mail and mails with awkward subjects,
// attachment names and texts go through aiosmtpd, and Python's email package parses what it
// stored with its strict policy (tests/network/mail_check.py), checking line lengths, encoded
// words and parameters on the way, and that everything decodes to what was sent.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "crashreport/crash_exception_info.h"
#include "crashreport/crash_mail.h"
#include "crashreport/crash_options.h"
#include "crashreport/crash_report.h"
#include "network/net_smtp.h"
#include "peers/aiosmtpd.h"
#include "peers/peer_folder.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

// A JSON string of UTF-8 text, or of bytes taken one a character (Latin-1) when bytes is set.
std::string Json(std::string_view text, bool bytes = false) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || byte < 0x20 || byte == 0x7F || (bytes && byte > 0x7F)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The text as a reader decodes the body: each line break a CR LF.
std::string WithCrLf(UStringView text) {
    std::string out;
    const std::string utf8 = ToUtf8(text);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' || utf8[i] == '\n') {
            if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            out += "\r\n";
        } else {
            out += utf8[i];
        }
    }
    return out;
}

// The subject as the reader gets it: control characters are blanks in a header field.
std::string AsHeaderText(UStringView text) {
    UString clean(text);
    for (char16_t& c : clean)
        if (c < 0x20 || c == 0x7F) c = u' ';
    return ToUtf8(clean);
}

TMailMessage Mail(UString subject, UString body, std::vector<TMailAttachment> attachments = {}) {
    TMailMessage mail;
    mail.From = u"updater-crash@vorl.example";
    mail.Recipients = {u"updater-bugs@vorl.example"};
    mail.Subject = std::move(subject);
    mail.Body = std::move(body);
    mail.Attachments = std::move(attachments);
    return mail;
}

TMailMessage CrashMail() {
    const TCrashReport report = BuildCrashReport(TCrashExceptionInfo(Exception(u"'abc' is not a valid integer value")),
                                                 CurrentCrashReportOptions());
    TCrashMailSettings settings;
    settings.From = u"updater-crash@vorl.example";
    settings.To = u"updater-bugs@vorl.example";
    return BuildCrashMail(report, settings);
}

std::vector<TMailMessage> AwkwardMails() {
    std::string everyByte;
    for (int i = 0; i < 3 * 256; ++i) everyByte += static_cast<char>(i % 256);
    UString longWords, longAccents;
    for (int i = 0; i < 12; ++i) longWords += u"report" + UString(1, static_cast<char16_t>(u'a' + i)) + u" ";
    for (int i = 0; i < 15; ++i) longAccents += u"\u00C9chec de l'\u00E9criture \U0001F600 \u4E2D\u6587 ";
    return {
        CrashMail(),
        Mail(longWords + u"ends here",
             UString(76, u'a') + u"\r\n" + UString(77, u'b') + u"\r\n" + UString(73, u'c') + u" \r\n" + UString(75, u'd') +
                 u" \r\nx = y\t\r\n.hidden\r\nFrom here\r\nno last break"),
        Mail(longAccents, u"caf\u00E9\r\n", {{u"Bericht \u00FCber den Absturz \u2013 \u00E9t\u00E9 \U0001F600.el", everyByte}}),
        Mail(u"names", u"",
             {{UString(40, u'n') + u"\u00E9" + UString(150, u'm') + u".el", "one"},
              {u"say \"hi\".el", "two"},
              {UString(90, u'a') + u".el", "three"}}),
        Mail(u"=?UTF-8?B?SGk=?= and a tab\there\r\nand a line",
             u"tab at the end\t\r\nblank at the end \nlone CR\rlone LF\n\n"),
        Mail(u"", u"\r\n"),
    };
}

TEST(MailForm, AwkwardMailsReachAStrictReaderIntact) {
    const AiosmtpdPeer server;
    const std::vector<TMailMessage> mails = AwkwardMails();
    for (const TMailMessage& mail : mails) {
        TNetSMTP smtp;
        smtp.Host = u"127.0.0.1";
        smtp.Port = server.Port();
        smtp.Username = FromUtf8(AiosmtpdPeer::kUser);
        smtp.Password = FromUtf8(AiosmtpdPeer::kPassword);
        smtp.Send(mail);
    }
    const auto received = server.Mails(mails.size());
    ASSERT_EQ(received.size(), mails.size());

    const PeerFolder folder("mail-form");
    std::string expected = "[";
    for (std::size_t i = 0; i < mails.size(); ++i) {
        const fs::path file = folder.path() / (std::to_string(i) + ".eml");
        WriteWholeFile(file, received[i].message);
        std::string attachments;
        for (const TMailAttachment& a : mails[i].Attachments)
            attachments += std::string(attachments.empty() ? "" : ", ") + "{\"name\": " + Json(ToUtf8(a.FileName)) +
                           ", \"bytes\": " + Json(a.Bytes, true) + "}";
        expected += std::string(i ? ",\n" : "") + "{\"file\": " + Json(file.string()) +
                    ", \"subject\": " + Json(AsHeaderText(mails[i].Subject)) + ", \"body\": " + Json(WithCrLf(mails[i].Body)) +
                    ", \"attachments\": [" + attachments + "]}";
    }
    WriteWholeFile(folder.path() / "expected.json", expected + "]\n");

    const ProgramRun check = RunProgram("/usr/bin/python3",
                                        {VORL_SOURCE_DIR "/tests/network/mail_check.py", (folder.path() / "expected.json").string()},
                                        folder.path());
    EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

}  // namespace
