/*
 * Turns a path into text for a command script: a path whose characters do not all come back
 * unchanged through code page 1252 is refused, and each percent sign is doubled, so C:\50%\x
 * becomes C:\50%%\x.
 */
#include "SDIMAIN_script.h"

#include "base/codepage.h"
#include "base/exception.h"
#include "base/format.h"
#include "platform/paths.h"

UString CommandScriptPath(UStringView scriptPath, UStringView path) {
    if (FromAnsi(ToAnsi(path)) != path) {
        throw EFCreateError(Format(u"Cannot create file \"%s\". The path \"%s\" holds characters that code page "
                                   u"1252 of the command script cannot represent.",
                                   {platform::FullPathName(scriptPath), path}));
    }
    UString out;
    for (const char16_t c : path) out += c == u'%' ? UString(u"%%") : UString(1, c);
    return out;
}
