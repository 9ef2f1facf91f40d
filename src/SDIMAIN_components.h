#pragma once
// The four installed components: where each lives, how the main window shows it, and where its
// updates come from.
#include <array>

#include "SDIMAIN.h"

struct TSDIAppForm::ComponentRow {
    ui::TButton* TSDIAppForm::*button;
    ui::TLabel* TSDIAppForm::*presenceLabel;  // null: the component leaves the presence label alone
    UStringView foundText, missingText;
    ui::TLabel* TSDIAppForm::*buildLabel;
    UStringView buildPrefix;
    UStringView versionFile;   // in the update folder: the published build
    UStringView downloadFile;  // in the update folder, and the installed file's name
    UStringView subFolder;     // below the installation root
    UStringView availableText, completeText;

    // InstallRoot + sub-folder + "\" + file: where the component is installed and replaced.
    UString InstalledFile() const;
};

// In the order the window probes them.
const std::array<TSDIAppForm::ComponentRow, 4>& InstalledComponents();
