#include "network/net_reply.h"

#include "base/format.h"
#include "base/strutils.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Three digits, the first not 0: 100 to 999.
bool IsReplyCode(UStringView code) {
    return code.size() == 3 && IsDigit(code[0]) && code[0] != u'0' && IsDigit(code[1]) && IsDigit(code[2]);
}

int ToCode(UStringView code) { return (code[0] - u'0') * 100 + (code[1] - u'0') * 10 + (code[2] - u'0'); }

}  // namespace

void TNetReply::Clear() {
    Code = 0;
    Text.clear();
}

UString TNetReply::FormattedText() const {
    UString out;
    for (const UString& line : Text) out += line + u"\r\n";
    return out;
}

bool TNetReplyBuilder::Add(UStringView line, std::size_t wireBytes) {
    bytes_ += wireBytes;
    if (bytes_ > kMaxReplySize) throw ENetReplyTooLarge();
    UString trimmed = Trim(line);
    if (trimmed.empty()) return false;
    if (!started_) {
        AddFirst(std::move(trimmed));
        return !multiLine_;
    }
    const bool last = trimmed.size() == 3 ? trimmed == code_
                                          : trimmed.starts_with(code_) && trimmed[3] == u' ';
    AddLater(std::move(trimmed));
    return last;
}

void TNetReplyBuilder::AddFirst(UString line) {
    code_ = line.substr(0, 3);
    if (!IsReplyCode(code_)) throw ENetException(Format(u"Reply Code is not valid: %s", {UStringView(code_)}));
    started_ = true;
    multiLine_ = line.size() > 3 && line[3] == u'-';
    reply_.Code = ToCode(code_);
    reply_.Text.push_back(line.size() > 4 ? line.substr(4) : UString());
}

// A later line with the code in front loses the code and its separator; any other is kept as
// it is, its leading blanks already gone.
void TNetReplyBuilder::AddLater(UString line) {
    const bool coded = line.starts_with(code_) && (line.size() == 3 || line[3] == u' ' || line[3] == u'-');
    reply_.Text.push_back(coded ? (line.size() > 4 ? line.substr(4) : UString()) : std::move(line));
}
