#pragma once
// What each dialog type brings: its default title and its system icon.
#include "FTSDialogsTypes.h"
#include "base/ustring.h"

// The system's predefined icons, by their identifiers.
inline constexpr int IDI_HAND = 32513, IDI_QUESTION = 32514, IDI_EXCLAMATION = 32515, IDI_ASTERISK = 32516;

// The type's title; the empty text for mtCustom, which has none.
UStringView DefaultDialogTitle(TMsgDlgType type);
// The type's icon identifier; 0 for mtCustom, which has none.
int DialogIconId(TMsgDlgType type);
// A predefined system icon as the picture the backends show; the empty text for an unknown one.
UStringView LoadSystemIcon(int identifier);
