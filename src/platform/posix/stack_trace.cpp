#include "platform/stack_trace.h"

#include <dlfcn.h>

#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "base/type_name.h"

namespace platform {

namespace {

std::string BaseName(const char* path) {
    if (!path) return {};
    const std::string full(path);
    const size_t slash = full.rfind('/');
    return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The functions of one ELF file's full symbol table (.symtab), local ones included, which the
// dynamic table lacks. Read once per file; every offset is checked against the file's size.
class ElfFunctions {
public:
    struct Function {
        std::uintptr_t start = 0, size = 0;
        std::string name;
    };

    explicit ElfFunctions(const std::string& path) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        std::string image(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
        in.seekg(0);
        if (!in.read(image.data(), static_cast<std::streamsize>(image.size()))) return;
        Load(image);
        std::sort(functions_.begin(), functions_.end(),
                  [](const Function& a, const Function& b) { return a.start < b.start; });
    }

    const Function* Find(std::uintptr_t address) const {
        auto after = std::upper_bound(functions_.begin(), functions_.end(), address,
                                      [](std::uintptr_t a, const Function& f) { return a < f.start; });
        if (after == functions_.begin()) return nullptr;
        const Function& f = *(after - 1);
        return address < f.start + std::max<std::uintptr_t>(f.size, 1) ? &f : nullptr;
    }

private:
    template <class T>
    static bool Read(const std::string& image, std::uint64_t offset, T& out) {
        if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
        std::memcpy(&out, image.data() + offset, sizeof(T));
        return true;
    }

    void Load(const std::string& image) {
        Elf64_Ehdr header{};
        if (!Read(image, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
            header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_shentsize != sizeof(Elf64_Shdr))
            return;
        for (unsigned i = 0; i < header.e_shnum; ++i) {
            Elf64_Shdr section{};
            if (!Read(image, header.e_shoff + std::uint64_t{i} * sizeof(Elf64_Shdr), section)) return;
            if (section.sh_type != SHT_SYMTAB || section.sh_entsize != sizeof(Elf64_Sym)) continue;
            Elf64_Shdr names{};
            if (!Read(image, header.e_shoff + std::uint64_t{section.sh_link} * sizeof(Elf64_Shdr), names)) return;
            for (std::uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
                Elf64_Sym symbol{};
                if (!Read(image, section.sh_offset + at, symbol)) return;
                if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0) continue;
                if (symbol.st_name >= names.sh_size || names.sh_offset + symbol.st_name >= image.size()) continue;
                const char* name = image.data() + names.sh_offset + symbol.st_name;
                const size_t most = std::min<std::uint64_t>(names.sh_size - symbol.st_name, image.size() - names.sh_offset - symbol.st_name);
                functions_.push_back({symbol.st_value, symbol.st_size, std::string(name, strnlen(name, most))});
            }
        }
    }

    std::vector<Function> functions_;
};

const ElfFunctions& FunctionsOf(const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<ElfFunctions>> files;
    const std::lock_guard lock(mutex);
    auto& entry = files[path];
    if (!entry) entry = std::make_unique<ElfFunctions>(path);
    return *entry;
}

// An executable built as position-independent code is loaded at dli_fbase with its symbols
// relative to 0; a fixed one has absolute symbols.
std::uintptr_t FileAddress(std::uintptr_t address, const Dl_info& info) {
    const auto* header = static_cast<const Elf64_Ehdr*>(info.dli_fbase);
    return header && header->e_type == ET_DYN ? address - reinterpret_cast<std::uintptr_t>(info.dli_fbase) : address;
}

}  // namespace

// The dynamic symbol table names what a module exports; the full symbol table of its file names
// the rest, as long as the file is not stripped. Otherwise a frame shows its module and offset.
std::vector<StackFrame> SymbolizeStackTrace(const StackTrace& trace) {
    std::vector<StackFrame> frames;
    for (const std::uintptr_t address : trace.frames) {
        StackFrame frame;
        frame.address = address;
        Dl_info info{};
        // A return address points past the call; one byte back is inside the calling function.
        if (dladdr(reinterpret_cast<void*>(address - 1), &info) != 0) {
            frame.module = BaseName(info.dli_fname);
            const std::uintptr_t inFile = FileAddress(address - 1, info);
            if (info.dli_sname) {
                frame.function = ReadableTypeName(info.dli_sname);
                frame.offset = address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
            } else if (const auto* function = info.dli_fname ? FunctionsOf(info.dli_fname).Find(inFile) : nullptr) {
                frame.function = ReadableTypeName(function->name.c_str());
                frame.offset = inFile + 1 - function->start;
            } else {
                frame.offset = address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace platform
