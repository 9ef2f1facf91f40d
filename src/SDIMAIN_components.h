#pragma once
// The four installed components as the main window shows them: each one's controls and texts,
// beside the files the update step installs.
#include <array>

#include "InstallTargets.h"
#include "SDIMAIN.h"

struct TSDIAppForm::ComponentRow {
    ui::TButton* TSDIAppForm::*button;
    ui::TLabel* TSDIAppForm::*presenceLabel;  // null: the component leaves the presence label alone
    UStringView foundText, missingText;
    ui::TLabel* TSDIAppForm::*buildLabel;
    UStringView buildPrefix;
    const ComponentFile& file;
    UStringView availableText, completeText;
};

// In the order the window probes them.
const std::array<TSDIAppForm::ComponentRow, 4>& InstalledComponents();
