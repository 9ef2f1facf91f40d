#include "network/net_mail_message.h"

#include <atomic>
#include <cstdio>
#include <random>

#include "base/utc_time.h"
#include "network/net_base64.h"
#include "network/net_mail_encoding.h"

namespace {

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
    const std::string boundary = Boundary();
    std::string out = "Date: " + MailDate(when) + "\r\n";
    out += "Message-ID: " + (MessageID.empty() ? NewMessageID(when) : MessageID) + "\r\n";
    out += AddressHeader("From", {From});
    out += AddressHeader("To", Recipients);
    out += UnstructuredHeader("Subject", Subject);
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "This is a message in MIME format.\r\n";
    // The line break before a boundary belongs to the boundary (RFC 2046 5.1.1), so each part
    // keeps its own last line break.
    const std::string delimiter = "\r\n--" + boundary;
    out += delimiter + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n";
    out += QuotedPrintable(Body);
    for (const TMailAttachment& attachment : Attachments) {
        out += delimiter + "\r\n";
        out += ParameterHeader("Content-Type", "application/octet-stream", "name", attachment.FileName);
        out += "Content-Transfer-Encoding: base64\r\n";
        out += ParameterHeader("Content-Disposition", "attachment", "filename", attachment.FileName);
        out += "\r\n" + EncodeBase64Lines(attachment.Bytes);
    }
    return out + delimiter + "--\r\n";
}
