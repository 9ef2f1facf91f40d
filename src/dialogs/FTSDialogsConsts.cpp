/*
 * Maps a dialog type to its title and icon through one table indexed by the type's ordinal. Maps
 * an icon identifier to the picture name the backends load.
 */
#include "FTSDialogsConsts.h"

#include <array>

namespace {

struct TypeInfo {
    UStringView title;
    int icon;
};

// The entries are ordered as TMsgDlgType's values, so the ordinal indexes the table; at() raises
// std::out_of_range for any value past mtCustom.
constexpr std::array<TypeInfo, 5> types = {{
    {u"Warning", IDI_EXCLAMATION},
    {u"Error", IDI_HAND},
    {u"Information", IDI_ASTERISK},
    {u"Confirm", IDI_QUESTION},
    {u"", 0},
}};

}  // namespace

UStringView DefaultDialogTitle(TMsgDlgType type) { return types.at(type).title; }

int DialogIconId(TMsgDlgType type) { return types.at(type).icon; }

UStringView LoadSystemIcon(int identifier) {
    switch (identifier) {
        case IDI_HAND: return u"idi_hand";
        case IDI_QUESTION: return u"idi_question";
        case IDI_EXCLAMATION: return u"idi_exclamation";
        case IDI_ASTERISK: return u"idi_asterisk";
        default: return u"";
    }
}
