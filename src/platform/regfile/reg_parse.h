#pragma once
// Reads the hive's file, the text that the registry editor exports. The file may hold anything,
// so every failure is a ParseError that names the line.
#include <cstddef>
#include <exception>
#include <span>
#include <string>

#include "base/ustring.h"
#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_format.h"

namespace platform::regfile {

// Why a file could not be read, and where.
class ParseError : public std::exception {
public:
    ParseError(std::size_t line, UString problem);
    std::size_t Line() const { return line_; }
    const UString& Problem() const { return problem_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    std::size_t line_;
    UString problem_;
    std::string what_;
};

// Takes UTF-16LE with a byte-order mark, the older "REGEDIT4" format in Windows-1252, or UTF-8
// with or without a byte-order mark. Text that is not valid in its encoding, or a section under
// another root than root, raises ParseError.
Hive Parse(std::span<const std::byte> bytes, const RootKey& root = kCurrentUser);

}  // namespace platform::regfile
