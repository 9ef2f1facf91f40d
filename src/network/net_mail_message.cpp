#include "network/net_mail_message.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "base/utc_time.h"
#include "network/net_base64.h"

namespace {

bool IsPlainAscii(std::string_view text) {
    for (const unsigned char c : text)
        if (c >= 127 || (c < 32 && c != '\t')) return false;
    return true;
}

// A header text: as it is when plain ASCII, else an encoded word (RFC 2047).
std::string HeaderText(UStringView text) {
    const std::string utf8 = ToUtf8(text);
    return IsPlainAscii(utf8) ? utf8 : "=?UTF-8?B?" + EncodeBase64(utf8) + "?=";
}

// Quoted-printable (RFC 2045 6.7): plain lines stay readable, and every line break the text has
// is a CR LF on the wire.
std::string QuotedPrintable(UStringView text) {
    const std::string utf8 = ToUtf8(text);
    std::string out, line;
    const auto endLine = [&](bool hard) {
        // A blank at a line's end would be lost in transport.
        if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", static_cast<unsigned char>(line.back()));
            line.pop_back();
            line += hex;
        }
        out += line + (hard ? "\r\n" : "=\r\n");
        line.clear();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = utf8[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
            endLine(true);
            continue;
        }
        std::string piece(1, static_cast<char>(c));
        if (c == '=' || c >= 127 || (c < 32 && c != '\t')) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "=%02X", c);
            piece = hex;
        }
        if (line.size() + piece.size() > 75) endLine(false);
        line += piece;
    }
    if (!line.empty()) endLine(true);
    return out;
}

std::string Boundary() {
    std::random_device random;
    char text[48];
    std::snprintf(text, sizeof text, "=_vorl_%08x%08x", random(), random());
    return text;
}

std::string NewMessageID(std::int64_t date) {
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    char text[80];
    std::snprintf(text, sizeof text, "<%llx.%x.%08x@vorl-updater>", static_cast<unsigned long long>(date), counter++,
                  random());
    return text;
}

}  // namespace

std::string MailDate(std::int64_t time) {
    const TUtcTime utc = ToUtcTime(time);
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[utc.DayOfWeek], utc.Day,
                  kMonths[utc.Month - 1], utc.Year, utc.Hour, utc.Minute, utc.Second);
    return text;
}

std::string TMailMessage::Compose() const {
    const std::int64_t when = Date != 0 ? Date : UnixTimeNow();
    std::string to;
    for (const UString& recipient : Recipients) to += (to.empty() ? "" : ", ") + ToUtf8(recipient);
    const std::string boundary = Boundary();
    std::string out = "Date: " + MailDate(when) + "\r\n";
    out += "Message-ID: " + (MessageID.empty() ? NewMessageID(when) : MessageID) + "\r\n";
    out += "From: " + ToUtf8(From) + "\r\n";
    out += "To: " + to + "\r\n";
    out += "Subject: " + HeaderText(Subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a message in MIME format.\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += QuotedPrintable(Body);
    for (const TMailAttachment& attachment : Attachments) {
        const std::string name = HeaderText(attachment.FileName);
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n\r\n";
        out += EncodeBase64Lines(attachment.Bytes);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}
