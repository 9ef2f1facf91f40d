/*
 * Joining quotes only the arguments that need it and escapes the backslashes and quotes inside
 * them. Splitting walks the line once, counting each run of backslashes and deciding what it means
 * by the character that follows.
 */
#include "base/command_line.h"

namespace {

bool IsSeparator(char16_t c) { return c == u' ' || c == u'\t'; }

bool NeedsQuotes(UStringView argument) {
    return argument.empty() || argument.find_first_of(u" \t\"\n\v") != UStringView::npos;
}

UString Quoted(UStringView argument) {
    UString out = u"\"";
    std::size_t backslashes = 0;
    for (const char16_t c : argument) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes before a quote escape it, so they are doubled and the quote gets one more.
        out.append(c == u'"' ? 2 * backslashes + 1 : backslashes, u'\\');
        out += c;
        backslashes = 0;
    }
    out.append(2 * backslashes, u'\\');  // before the closing quote
    return out + u'"';
}

}  // namespace

std::optional<UString> JoinCommandLine(const std::vector<UString>& arguments) {
    UString line;
    for (const UString& argument : arguments) {
        if (argument.find(u'\0') != UString::npos) return std::nullopt;
        if (!line.empty()) line += u' ';
        line += NeedsQuotes(argument) ? Quoted(argument) : argument;
    }
    return line;
}

std::vector<UString> SplitCommandLine(UStringView line) {
    std::vector<UString> arguments;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i])) ++i;
        if (i == line.size()) break;
        UString argument;
        bool quoted = false;
        for (; i < line.size() && (quoted || !IsSeparator(line[i])); ++i) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == u'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == u'"') {
                // Four backslashes and a quote give two backslashes; three give one backslash and
                // a literal quote.
                argument.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    argument += u'"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    argument += u'"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                continue;
            }
            argument.append(backslashes, u'\\');
            // These backslashes were not followed by a quote, so they are kept as they are,
            // whether the argument ends here or goes on.
            if (i == line.size() || (!quoted && IsSeparator(line[i]))) break;
            argument += line[i];
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

UStringView AfterProgramName(UStringView line) {
    std::size_t end = 0;
    if (!line.empty() && line[0] == u'"') {
        end = line.find(u'"', 1);
        // An unclosed quote makes the whole line the name, leaving nothing after it.
        end = end == UStringView::npos ? line.size() : end + 1;
    } else {
        while (end < line.size() && !IsSeparator(line[end])) ++end;
    }
    // The rest keeps its leading blank: "C:\a b\p.exe" -x gives " -x".
    return line.substr(end);
}
