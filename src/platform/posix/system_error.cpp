/*
 * Turns an errno value into the message Windows gives for the nearest Windows error, so failures
 * read as they would there; any other number falls back to strerror's text with a period added.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

UString SystemErrorText(int errorNumber, bool pathMissing) {
    switch (errorNumber) {
    case ENOENT:
        // pathMissing, set when the parent folder is absent, picks the path wording over the file
        // wording.
        return pathMissing ? u"The system cannot find the path specified."
                           : u"The system cannot find the file specified.";
    case ENOTDIR: return u"The system cannot find the path specified.";
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return u"Access is denied.";
    case ENOSPC:
    case EDQUOT: return u"There is not enough space on the disk.";
    case ENAMETOOLONG: return u"The filename or extension is too long.";
    case EBUSY:
    case ETXTBSY: return u"The process cannot access the file because it is being used by another process.";
    // The stand-in's refused elevation prompt, in the words of ERROR_CANCELLED.
    case ECANCELED: return u"The operation was canceled by the user.";
    case EMFILE:
    case ENFILE: return u"The system cannot open the file.";
    default: break;
    }
    std::string text = std::strerror(errorNumber);
    return FromUtf8(text + ".");
}

}  // namespace platform
