/*
 * Derives each component's installed path and finds a component in the fixed table by its exact
 * download name.
 */
#include "InstallTargets.h"

#include <algorithm>

UString ComponentFile::InstalledFile() const {
    // dv.exe has the sub-folder "tkr", so it resolves to InstallRoot + "tkr\dv.exe".
    return UString(InstallRoot) + UString(subFolder) + u"\\" + UString(downloadFile);
}

const ComponentFile* ComponentNamed(UStringView downloadFile) {
    const auto found = std::find_if(kComponentFiles.begin(), kComponentFiles.end(),
                                    [&](const ComponentFile& c) { return c.downloadFile == downloadFile; });
    return found == kComponentFiles.end() ? nullptr : &*found;
}
