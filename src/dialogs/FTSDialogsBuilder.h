#pragma once
// Builds a configurable dialog's window from its descriptions: the controls, and their places
// computed from the measuring font, up to the moment the window is shown.
#include <optional>
#include <vector>

#include "FTSDialogs.h"
#include "FTSDialogsMetrics.h"
#include "ui/buttons.h"
#include "ui/form.h"

class TConfigurableDialogBuilder {
public:
    TConfigurableDialogBuilder(TConfigurableDialog& dialog, ui::TForm& window);
    void Build();

private:
    void SetUpWindow();
    void CreateButtonControls();
    void MeasureMessage();
    void CreateLabels();
    void CreateInputs();
    ui::TWinControl& CreateInput(const TConfigurableDialogEdit& field);
    void SizeWindow();
    void PlaceIcon();
    void PlaceMessage();
    void PlaceInputs();
    void PlaceButtons();
    void TakeFocus();
    int NextTabOrder() { return tabOrder_++; }

    TConfigurableDialog& dialog_;
    ui::TForm& window_;
    ui::WidgetSet& widgets_;
    std::optional<TDialogCanvas> canvas_;  // the window's bold font, which its controls show
    ui::TSize charSize_;
    TDialogMetrics m_{};
    int tabOrder_ = 0;

    std::vector<ui::TBitBtn*> buttons_;
    int buttonRowWidth_ = 0;
    int messageWidth_ = 0, messageHeight_ = 0, messageLeft_ = 0;
    int iconId_ = 0, iconHeight_ = 0, textLeft_ = 0;
    std::vector<ui::TLabel*> labels_;  // null for a field without a caption
    int labelWidth_ = 0, defaultInputWidth_ = 0;
    int widestInput_ = 0, inputHeight_ = 0, inputsHeight_ = 0;
};
