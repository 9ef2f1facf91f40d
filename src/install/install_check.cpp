/*
 * Gathers the facts InstallRefusal needs: the signed version and time, the file's own version read
 * from path, and the time recorded for this file name. A refusal also carries its message.
 */
#include "install/install_check.h"

#include "VersionInfo.h"
#include "base/strutils.h"
#include "install/install_rules.h"
#include "install/machine_record.h"

std::optional<InstallRefused> InstallRefusalFor(UStringView file, const SignatureFile& signature,
                                                std::optional<UStringView> announcedVersion, UStringView path) {
    const UString signedVersion = FromUtf8(signature.version);
    const UString fileVersion = Trim(ReadVersionInfo(kVersionKeys, path));
    const auto recorded = RecordedIssued(file);
    // facts holds views into the locals above, so those locals must outlive both InstallRefusal
    // and RefusalMessage. With no record, recordedIssued is none.
    const InstallFacts facts{file,        signedVersion, signature.issued, announcedVersion,
                             fileVersion, recorded ? std::optional<std::string_view>(*recorded) : std::nullopt};
    const auto refusal = InstallRefusal(facts);
    if (!refusal) return std::nullopt;
    return InstallRefused{*refusal, RefusalMessage(*refusal, facts)};
}
