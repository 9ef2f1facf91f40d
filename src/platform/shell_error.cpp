/*
 * Throws EOSError carrying errorNumber, with a message giving the full path of scriptPath and the
 * system's text for that number.
 */
#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/system_error.h"

namespace platform {

void RaiseCannotRun(UStringView scriptPath, int errorNumber) {
    throw EOSError(Format(u"Cannot run \"%s\". %s", {FullPathName(scriptPath), SystemErrorText(errorNumber)}),
                   errorNumber);
}

}  // namespace platform
