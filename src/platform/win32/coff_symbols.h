#pragma once
// The functions a program file's COFF symbol table names, local ones included: the names a
// crash report's call stack shows where no debug information is at hand.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

class CoffFunctions {
public:
    // Reads the file of the module loaded at base; an unreadable or stripped file names nothing.
    CoffFunctions(const std::wstring& path, std::uintptr_t base);

    struct Function {
        std::uintptr_t start = 0;  // the address in the running process
        std::string name;          // as the symbol table holds it (mangled)
    };
    // The function an address lies in: the last one that starts at or before it, within its
    // section; nullptr when there is none.
    const Function* Find(std::uintptr_t address) const;

private:
    struct Section {
        std::uintptr_t start = 0, end = 0;
    };
    std::vector<Section> sections_;
    std::vector<Function> functions_;
};

}  // namespace platform::win32
