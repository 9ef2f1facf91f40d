#include "vorlnet_terminal.h"

#include <cstdio>
#include <exception>
#include <typeinfo>

#include "base/exception.h"
#include "base/failure_text.h"
#include "base/type_name.h"

namespace {

UString Escape(const char* form, char16_t c) {
    char text[8];
    std::snprintf(text, sizeof text, form, static_cast<unsigned>(c));
    return FromUtf8(text);
}

void PrintFailure(UStringView message, const std::exception& e) {
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r')) message.remove_suffix(1);
    // The log's words for a failure without a message say nothing of which one it was: the class does.
    const std::string text = message.empty()
                                 ? ToUtf8(FailureLogText(message)) + " (" + ReadableTypeName(typeid(e).name()) + ")"
                                 : TerminalText(message, true);
    std::fprintf(stderr, "%s\n", text.c_str());
}

}  // namespace

std::string TerminalText(UStringView text, bool lineBreaks) {
    UString shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool lineBreak = c == u'\n' || (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n');
        if (lineBreaks && lineBreak) shown += c;
        else if (c < 0x20 || c == 0x7F) shown += Escape("\\x%02X", c);
        else if (c >= 0x80 && c < 0xA0) shown += Escape("\\u%04X", c);
        else shown += c;
    }
    return ToUtf8(shown);
}

int ReportingFailures(const std::function<int()>& command) {
    try {
        return command();
    } catch (const Exception& e) {
        std::fflush(stdout);
        PrintFailure(e.Message(), e);
    } catch (const std::exception& e) {
        std::fflush(stdout);
        PrintFailure(FromUtf8(e.what()), e);
    }
    return 1;
}
