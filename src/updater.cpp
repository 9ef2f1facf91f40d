// The program's entry. Until the main window arrives it shows the build it is.
#include <cstdio>

#include "VersionInfo.h"
#include "platform/module.h"

int main() {
    const UString build = ReadVersionInfo(kVersionKeys, platform::ModuleFileName());
    std::printf("%s\n", ToUtf8(build).c_str());
    return 0;
}
