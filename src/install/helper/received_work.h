#pragma once
// What the component install and the installer's run share: the connection to the window, the
// staged file, its check, and the reply that tells the window how it ended.
#include <functional>
#include <optional>

#include "install/helper/helper_time.h"
#include "install/helper/staged_file.h"
#include "install/install_wire.h"
#include "signing/signature_file.h"

// Connects to the window, stages its file at stagingPath and checks it; then hands the verified
// signature file and the staged file to use, whose reply is sent to the window before the result
// is returned. Failures on the way are the outcome (NotReceived, CannotStage, a refusal).
Reply WithReceivedFile(UStringView channel, HelperDeadline deadline, UStringView file, UStringView stagingPath,
                       std::optional<UStringView> announcedVersion,
                       const std::function<Reply(const SignatureFile&, StagedFile&)>& use);
