/*
 * Maps picture names to the XPM data that the included headers compile into the program. A lookup
 * walks the fixed table in order and returns the data of the first row whose name matches.
 */
#include "ui/picture_data.h"

#include <array>
#include <utility>

#include "app_icon.xpm"
#include "dv_icon.xpm"
#include "firebird_logo.xpm"
#include "ibobjects_logo.xpm"
#include "plx_logo.xpm"
#include "tkr_logo.xpm"
#include "vorl_banner.xpm"

#include "bbtn_abort.xpm"
#include "bbtn_all.xpm"
#include "bbtn_cancel.xpm"
#include "bbtn_close.xpm"
#include "bbtn_help.xpm"
#include "bbtn_ignore.xpm"
#include "bbtn_no.xpm"
#include "bbtn_ok.xpm"
#include "bbtn_retry.xpm"
#include "bbtn_yes.xpm"
#include "idi_asterisk.xpm"
#include "idi_exclamation.xpm"
#include "idi_hand.xpm"
#include "idi_question.xpm"

namespace ui {

const char* const* PictureData(UStringView name) {
    // The declared size of 21 must be raised with each row that is added, or the initializer no
    // longer fits; each new row also needs its header included above.
    static constexpr std::array<std::pair<UStringView, const char* const*>, 21> pictures = {{
        {u"app_icon", app_icon_xpm},
        {u"plx_logo", plx_logo_xpm},
        {u"tkr_logo", tkr_logo_xpm},
        {u"dv_icon", dv_icon_xpm},
        {u"vorl_banner", vorl_banner_xpm},
        {u"ibobjects_logo", ibobjects_logo_xpm},
        {u"firebird_logo", firebird_logo_xpm},
        {u"idi_hand", idi_hand_xpm},
        {u"idi_question", idi_question_xpm},
        {u"idi_exclamation", idi_exclamation_xpm},
        {u"idi_asterisk", idi_asterisk_xpm},
        {u"bbtn_ok", bbtn_ok_xpm},
        {u"bbtn_cancel", bbtn_cancel_xpm},
        {u"bbtn_help", bbtn_help_xpm},
        {u"bbtn_yes", bbtn_yes_xpm},
        {u"bbtn_no", bbtn_no_xpm},
        {u"bbtn_close", bbtn_close_xpm},
        {u"bbtn_abort", bbtn_abort_xpm},
        {u"bbtn_retry", bbtn_retry_xpm},
        {u"bbtn_ignore", bbtn_ignore_xpm},
        {u"bbtn_all", bbtn_all_xpm},
    }};
    // A linear scan with exact comparison: case and spaces count, so "App_Icon" finds nothing.
    for (const auto& [known, data] : pictures)
        if (known == name) return data;
    // Callers must check for null before handing the data to a toolkit.
    return nullptr;
}

}  // namespace ui
