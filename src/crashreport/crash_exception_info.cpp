#include "crash_exception_info.h"

#include <cstdio>
#include <string>
#include <typeinfo>

#include "base/type_name.h"
#include "platform/stack_trace.h"

namespace {

std::string Hex(std::uintptr_t value) {
    char text[2 + 2 * sizeof value + 1];
    std::snprintf(text, sizeof text, "0x%0*jx", static_cast<int>(2 * sizeof value), static_cast<std::uintmax_t>(value));
    return text;
}

// "0x... updater!TNetHTTP::Get(...)+0x2a", or module and offset where no name is known.
std::string FrameLine(const platform::StackFrame& frame) {
    std::string line = Hex(frame.address) + "  " + (frame.module.empty() ? "?" : frame.module);
    char offset[32];
    std::snprintf(offset, sizeof offset, "+0x%jx", static_cast<std::uintmax_t>(frame.offset));
    if (!frame.function.empty()) line += "!" + frame.function;
    if (!frame.module.empty()) line += offset;
    if (!frame.sourceLine.empty()) line += "  " + frame.sourceLine;
    return line;
}

// FNV-1a over the class and where it was raised, by name rather than by address: addresses move
// from run to run, names do not.
std::uint32_t Fingerprint(const std::string& exceptionClass, const std::vector<platform::StackFrame>& frames) {
    std::uint32_t hash = 2166136261u;
    const auto add = [&hash](const std::string& text) {
        for (const unsigned char c : text) hash = (hash ^ c) * 16777619u;
        hash = (hash ^ 0xFFu) * 16777619u;
    };
    add(exceptionClass);
    size_t named = 0;
    for (const platform::StackFrame& frame : frames) {
        if (frame.function.empty()) continue;
        add(frame.function);
        if (++named == 4) break;
    }
    return hash;
}

// The exception's own constructors are where it was made, not where it was raised.
bool IsExceptionConstructor(const std::string& function) {
    const std::string name = function.substr(0, function.find('('));
    const size_t colons = name.rfind("::");
    if (colons == std::string::npos) return false;
    const std::string member = name.substr(colons + 2);
    const std::string owner = name.substr(0, colons);
    const size_t ownerColons = owner.rfind("::");
    const std::string ownerName = ownerColons == std::string::npos ? owner : owner.substr(ownerColons + 2);
    return member == ownerName || member == "Exception";
}

// The standard library's long names of the text types, as the code spells them.
std::string Shortened(std::string text) {
    static const std::pair<std::string, std::string> kNames[] = {
        {"std::__cxx11::basic_string<char16_t, std::char_traits<char16_t>, std::allocator<char16_t> >", "UString"},
        {"std::basic_string_view<char16_t, std::char_traits<char16_t> >", "UStringView"},
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
    };
    for (const auto& [longName, shortName] : kNames)
        for (size_t at = text.find(longName); at != std::string::npos; at = text.find(longName, at))
            text.replace(at, longName.size(), shortName);
    return text;
}

}  // namespace

TCrashExceptionInfo::TCrashExceptionInfo(const Exception& e) {
    const std::string className = ReadableTypeName(typeid(e).name());
    ExceptionClass = FromUtf8(className);
    ExceptionMessage = e.Message();
    std::vector<platform::StackFrame> frames = platform::SymbolizeStackTrace(e.RaisedAt());
    while (frames.size() > 1 && IsExceptionConstructor(frames.front().function)) frames.erase(frames.begin());
    // The standard library's plumbing between a caller and a function object says nothing a
    // developer needs.
    std::erase_if(frames, [](const platform::StackFrame& frame) {
        return frame.function.starts_with("std::") || frame.function.starts_with("void std::");
    });
    for (platform::StackFrame& frame : frames) frame.function = Shortened(frame.function);
    for (const platform::StackFrame& frame : frames) CallStack.push_back(FromUtf8(FrameLine(frame)));
    ExceptionAddress = CallStack.empty() ? u"unknown" : CallStack.front();
    char id[9];
    std::snprintf(id, sizeof id, "%08X", Fingerprint(className, frames));
    BugID = FromUtf8(id);
}
