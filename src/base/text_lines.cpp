#include "base/text_lines.h"

std::vector<UString> SplitLines(UStringView text) {
    std::vector<UString> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of(u"\r\n", start);
        if (end == UStringView::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
    }
    return lines;
}

std::vector<UString> ShownLines(UStringView text) {
    std::vector<UString> lines = SplitLines(text);
    if (lines.empty()) lines.emplace_back();
    return lines;
}

UString JoinLines(const std::vector<UString>& lines) {
    UString text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? u"\r\n" : u"") + lines[i];
    return text;
}
