#pragma once
// A mail as it goes into SMTP's DATA: headers and a MIME body of one text part and any number of
// attachments (RFC 5322, 2045 to 2047, 2231).
#include <cstdint>
#include <string>
#include <vector>

#include "base/ustring.h"

struct TMailAttachment {
    UString FileName;
    std::string Bytes;
};

struct TMailMessage {
    UString From;
    std::vector<UString> Recipients;
    UString Subject;
    UString Body;  // lines separated by CR LF, LF or CR
    std::vector<TMailAttachment> Attachments;
    std::int64_t Date = 0;  // seconds since 1970 UTC; now when 0
    // "<unique@host>"; made from the date and a counter when empty.
    std::string MessageID;

    // The whole message, not yet dot-stuffed: every line ended by CR LF and, but for a MessageID
    // given here, as the writers of net_mail_encoding.h promise (7-bit, at most 76 characters).
    std::string Compose() const;
};

// "Sat, 12 Dec 2026 20:41:07 +0000"
std::string MailDate(std::int64_t time);
