/*
 * Looks up headers among the raw lines, which are kept in the order received. A line starting with
 * a blank or tab continues the previous header. AllValues therefore tracks whether the last named
 * line matched and appends any continuation to that value. Values keeps only the first.
 */
#include "network/net_http_headers.h"

#include "base/strutils.h"
#include "network/net_text.h"

namespace {

bool IsContinuation(const UString& line) { return !line.empty() && (line[0] == u' ' || line[0] == u'\t'); }

}  // namespace

std::vector<UString> TNetHeaderList::AllValues(UStringView name) const {
    std::vector<UString> values;
    bool inMatch = false;
    for (const UString& line : lines_) {
        if (IsContinuation(line)) {
            // A continuation arriving before any matching header is skipped, since inMatch starts
            // false.
            if (inMatch) values.back() = Trim(values.back() + u" " + Trim(line));
            continue;
        }
        const size_t colon = line.find(u':');
        inMatch = colon != UString::npos && SameTextIgnoringCase(Trim(UStringView(line).substr(0, colon)), name);
        if (inMatch) values.push_back(Trim(UStringView(line).substr(colon + 1)));
    }
    return values;
}

UString TNetHeaderList::Values(UStringView name) const {
    std::vector<UString> all = AllValues(name);
    return all.empty() ? UString() : std::move(all.front());
}
