// "Post Version Date": the updater's own build, written to its version text file in the current
// folder and uploaded by FTP into the update folder, where "Check for Update" finds it.
#include "SDIMAIN.h"

#include "VersionInfo.h"
#include "platform/files.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "vorlConst.h"

namespace {

// Given without a folder: written in, and uploaded from, whatever folder the process runs in.
constexpr UStringView kVersionFileName = u"vUpdateVersion.txt";
constexpr UStringView kUploadFolder = u"public_html/dmdocuments/tkrplxupdate";

}  // namespace

void TSDIAppForm::SetUpPublishing() {
    NetFTP1.Host = FtpHost();
    NetFTP1.Port = FtpPort();
    NetFTP1.Username = UString(FtpUserName);
    NetFTP1.Password = UString(FtpPassword);
}

// No protection here: a failure ends the command and goes to the exception hook, and the local
// file stays for the publisher to look at.
void TSDIAppForm::PostVersionDate1Click() {
    const UString build = ReadVersionInfo(kVersionKeys, platform::ModuleFileName());
    WriteVersionFile(build);
    NetFTP1.Connect();
    NetFTP1.ChangeDir(kUploadFolder);
    NetFTP1.Put(kVersionFileName, u"", false, -1);
    NetFTP1.Disconnect();
    Log(u"Posted Build: " + build);
}

// The build exactly as read, not trimmed, as the one line of a version text file.
void TSDIAppForm::WriteVersionFile(UStringView build) {
    platform::WriteTextLines(platform::FullPathName(kVersionFileName), {UString(build)});
}
