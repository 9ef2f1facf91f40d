// Whatever a server sends, the reply builder either completes a reply whose code is 100 to 999
// and whose text lines came from the input, or refuses it with a network failure; a
// one-time-password challenge found in the text always has a sequence and seed RFC 2289 allows,
// and only a text that names such a hash has its challenge refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "base/strutils.h"
#include "network/net_otp.h"
#include "network/net_reply.h"
#include "network/net_text_encoding.h"

namespace {

bool NamesAnOtpHash(const std::vector<UString>& text) {
    for (const UString& line : text) {
        const UString lower = LowerAscii(line);
        if (lower.find(u"otp-") != UString::npos || lower.find(u"s/key") != UString::npos) return true;
    }
    return false;
}

bool IsSeed(const std::string& seed) {
    if (seed.empty() || seed.size() > 16) return false;
    for (const char c : seed)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
    return true;
}

void CheckOtpChallenge(const std::vector<UString>& text) {
    try {
        if (const auto challenge = FindOtpChallenge(text)) {
            if (challenge->sequence < 0 || challenge->sequence > 9999) std::abort();
            if (!IsSeed(challenge->seed) || !NamesAnOtpHash(text)) std::abort();
            if (OtpResponse(*challenge, u"pass phrase").empty()) std::abort();
        }
    } catch (const ENetOtpChallengeInvalid&) {
        if (!NamesAnOtpHash(text)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    TNetReplyBuilder builder;
    std::size_t lines = 0;
    try {
        while (!input.empty()) {
            const std::size_t lf = input.find('\n');
            const std::string_view line = input.substr(0, lf);
            input.remove_prefix(lf == std::string_view::npos ? input.size() : lf + 1);
            ++lines;
            if (!builder.Add(DecodeWireText(line, TNetTextEncoding::enc8Bit), line.size() + 1)) continue;
            const TNetReply& reply = builder.Reply();
            if (reply.Code < 100 || reply.Code > 999 || reply.Text.empty() || reply.Text.size() > lines) std::abort();
            CheckOtpChallenge(reply.Text);
            break;
        }
    } catch (const ENetException&) {
        // a refused reply is a proper outcome
    }
    return 0;
}
