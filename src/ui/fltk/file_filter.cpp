/*
 * Turns the system's filter into FLTK's form. The text is cut at '|' into name and pattern pieces,
 * taken as pairs, and each pattern list is rewritten into one FLTK pattern.
 */
#include "ui/fltk/file_filter.h"

#include <vector>

namespace ui::fltk {

namespace {

// Empty pieces are kept, so pairs stay aligned: "a||b" gives "a", "" and "b", and text without the
// separator gives one piece.
std::vector<UString> Split(UStringView text, char16_t separator) {
    std::vector<UString> parts;
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == UStringView::npos ? UStringView::npos : end - start));
        if (end == UStringView::npos) return parts;
        start = end + 1;
    }
}

// "*.*" matches every name on the system, extension or not; FLTK says "*" for that. Several
// patterns become one FLTK pattern with alternatives: "*.txt;*.log" is "*.{txt,log}".
std::string Pattern(UStringView patterns) {
    std::vector<std::string> extensions;
    std::string other;
    for (UString pattern : Split(patterns, u';')) {
        while (!pattern.empty() && pattern.front() == u' ') pattern.erase(0, 1);
        while (!pattern.empty() && pattern.back() == u' ') pattern.pop_back();
        // One catch-all anywhere in the list wins over the rest.
        if (pattern == u"*.*" || pattern == u"*") return "*";
        if (pattern.rfind(u"*.", 0) == 0) extensions.push_back(ToUtf8(pattern.substr(2)));
        else if (!pattern.empty()) other = ToUtf8(pattern);
    }
    // A pattern not starting with "*." is used only when no extension came, and of several such
    // patterns the last one stays.
    if (extensions.empty()) return other.empty() ? "*" : other;
    if (extensions.size() == 1 && other.empty()) return "*." + extensions.front();
    std::string joined = "*.{";
    for (size_t i = 0; i < extensions.size(); ++i) joined += (i ? "," : "") + extensions[i];
    return joined + "}";
}

}  // namespace

std::string ToFltkFilter(UStringView filter) {
    if (filter.empty()) return {};
    const std::vector<UString> parts = Split(filter, u'|');
    std::string out;
    // A trailing name without a pattern is dropped: five pieces make two lines.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (!out.empty()) out += '\n';
        out += ToUtf8(parts[i]) + '\t' + Pattern(parts[i + 1]);
    }
    return out;
}

}  // namespace ui::fltk
