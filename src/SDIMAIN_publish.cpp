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
    NetFTP1.Host = UString(CompiledFtpHost);
    NetFTP1.Port = 21;
    NetFTP1.Username = UString(FtpUserName);
    NetFTP1.Password = UString(FtpPassword);
}

// Where this machine points the site elsewhere, read when the command runs, so that a bad
// override is reported like any other failure of the command.
void TSDIAppForm::ApplyFtpSiteOverrides() {
    NetFTP1.Host = FtpHost();
    NetFTP1.Port = FtpPort();
}

// No protection here: a failure ends the command and goes to the exception hook, and the local
// file stays for the publisher to look at.
void TSDIAppForm::PostVersionDate1Click() {
    const UString build = ReadVersionInfo(kVersionKeys, platform::ModuleFileName());
    WriteVersionFile(build);
    ApplyFtpSiteOverrides();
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
