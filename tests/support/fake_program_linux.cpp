#include "support/fake_wine.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

FakeWine::FakeWine(const fs::path& folder, Kind kind) : folder_(folder) {
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    const fs::path bin = folder_ / (kind == Kind::Absent ? "empty-bin" : "fake-bin");
    fs::create_directories(bin);
    if (kind != Kind::Absent) {
        std::ofstream(bin / "wine") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << ArgsFile().string() << "'\n"
                                    << (kind == Kind::Lingering ? "sleep 3\n" : "");
        fs::permissions(bin / "wine", fs::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1);
    } else {
        // The folders the tests' own tools live in, none of which holds wine.
        setenv("PATH", bin.c_str(), 1);
    }
}

FakeWine::~FakeWine() { setenv("PATH", oldPath_.c_str(), 1); }
