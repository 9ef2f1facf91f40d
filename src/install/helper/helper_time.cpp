/*
 * Computes the helper's deadline on the steady clock, so changes to the wall clock cannot move it;
 * test builds may override the limit.
 */
#include "install/helper/helper_time.h"

#include "base/strutils.h"
#include "platform/site.h"

HelperDeadline HelperDeadlineFromNow() {
    std::chrono::seconds limit = kHelperTimeLimit;
#ifndef VORL_RELEASE
    if (const auto text = platform::SiteOverride("VORL_INSTALL_TIME_LIMIT")) limit = std::chrono::seconds(StrToInt(*text));
#endif
    return std::chrono::steady_clock::now() + limit;
}
