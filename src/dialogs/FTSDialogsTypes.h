#pragma once
// The types the dialog library shares with its users.
#include <cstdint>

#include "ui/buttons.h"
#include "ui/types.h"

using ui::bkCustom, ui::bkOK, ui::bkCancel, ui::bkHelp, ui::bkYes, ui::bkNo, ui::bkClose, ui::bkAbort, ui::bkRetry,
    ui::bkIgnore, ui::bkAll;
using ui::TBitBtnKind;
using ui::TModalResult;

// Selects the icon and the default title.
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Where a control lays its text out vertically.
enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
