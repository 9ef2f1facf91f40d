#include "FTSDialogsBuilder.h"

#include <algorithm>

#include "FTSDialogsBaseline.h"
#include "FTSDialogsConsts.h"
#include "ui/application.h"
#include "ui/extctrls.h"

TConfigurableDialogBuilder::TConfigurableDialogBuilder(TConfigurableDialog& dialog, ui::TForm& window)
    : dialog_(dialog), window_(window), widgets_(ui::Application().Widgets()) {}

void TConfigurableDialogBuilder::Build() {
    SetUpWindow();
    CreateButtonControls();
    MeasureMessage();
    CreateLabels();
    CreateInputs();
    SizeWindow();
    PlaceIcon();
    PlaceMessage();
    PlaceInputs();
    PlaceButtons();
    TakeFocus();
}

void TConfigurableDialogBuilder::SetUpWindow() {
    window_.BorderStyle = ui::TBorderStyle::ToolWindow;
    window_.StayOnTop = true;
    window_.SetClientSize(280, 160);
    const UString& caption = dialog_.FString;
    if (dialog_.FDlgType != mtCustom && caption.empty())
        window_.SetText(DefaultDialogTitle(dialog_.FDlgType));
    else if (!caption.empty())
        window_.SetText(caption);
    else
        window_.SetText(ui::Application().Title);
    // The layout's units come from the regular font; every control shows the window's text bold,
    // and its text is measured in that bold, so that a caption or message fits the control that
    // shows it.
    charSize_ = GetAverageCharSize(TDialogCanvas(widgets_, window_.Font()));
    window_.SetBold(true);
    canvas_.emplace(widgets_, window_.Font());
    TConfigurableDialog& dialog = dialog_;
    window_.OnCloseQuery = [&dialog, &window = window_] {
        bool canClose = true;
        dialog.DialogCloseQuery(window, canClose);
        return canClose;
    };
    m_ = DialogMetrics(charSize_, dialog_.FMaxMessageWidth, widgets_.ScreenSize().cx);
    window_.Position = ui::TPosition::ScreenCenter;
}

void TConfigurableDialogBuilder::CreateButtonControls() {
    int widths = 0;
    const TConfigurableDialogButtons& items = *dialog_.FButtons;
    for (int i = 0; i < items.Count(); ++i) {
        ui::TBitBtn& button = window_.Make<ui::TBitBtn>(&window_, UString());
        button.SetTabOrder(NextTabOrder());
        items.Items(i).AssignTo(button);
        int width = std::max(canvas_->SingleLineWidth(button.Text()) + 15, m_.MinButtonWidth);
        if (button.GlyphBitmap().Width > 0 && button.NumGlyphs() >= 1)
            width += button.GlyphBitmap().Width / button.NumGlyphs();
        button.SetBounds(0, 0, width, 0);
        widths += width;
        buttons_.push_back(&button);
    }
    const int count = static_cast<int>(buttons_.size());
    buttonRowWidth_ = count == 0 ? 0 : widths + (count - 1) * m_.ButtonSpacing;
}

// The terminating character is measured with the text, as the system's message boxes measure
// it: after a final line break it takes one more line.
void TConfigurableDialogBuilder::MeasureMessage() {
    const ui::TSize rect = canvas_->WrappedTextExtent(dialog_.FMessage + u'\0', m_.MaxMessageWidth);
    messageWidth_ = std::max(rect.cx, m_.MinMessageWidth);
    messageHeight_ = rect.cy;
    iconId_ = DialogIconId(dialog_.FDlgType);
    textLeft_ = m_.HorzMargin + (iconId_ ? TDialogMetrics::IconSize + m_.HorzSpacing : 0);
    iconHeight_ = iconId_ ? TDialogMetrics::IconSize : 0;
}

void TConfigurableDialogBuilder::CreateLabels() {
    const TConfigurableDialogEdits& fields = *dialog_.FEdits;
    dialog_.FEditArray.assign(fields.Count(), nullptr);
    labels_.assign(fields.Count(), nullptr);
    for (int i = 0; i < fields.Count(); ++i) {
        if (fields.Items(i).Caption().empty()) continue;
        ui::TLabel& label = window_.Make<ui::TLabel>(&window_, UString());
        fields.Items(i).AssignTo(label);
        const int width = std::max(canvas_->SingleLineWidth(label.Text()) + 8, m_.MinLabelWidth);
        const ui::TRect& at = label.BoundsRect();
        label.SetBounds(at.Left, at.Top, width, at.Height);
        labelWidth_ = std::max(labelWidth_, width);
        labels_[i] = &label;
    }
    if (labelWidth_ > 0) labelWidth_ += m_.HorzSpacing;
    defaultInputWidth_ = std::max(messageWidth_ - labelWidth_, m_.MinInputWidth);
}

void TConfigurableDialogBuilder::CreateInputs() {
    const TConfigurableDialogEdits& fields = *dialog_.FEdits;
    for (int i = 0; i < fields.Count(); ++i) {
        const TConfigurableDialogEdit& field = fields.Items(i);
        ui::TWinControl& control = CreateInput(field);
        dialog_.FEditArray[i] = &control;
        inputHeight_ = control.BoundsRect().Height;
        const int width = field.Width() != 0 ? MulDiv(field.Width(), charSize_.cx, 4) : defaultInputWidth_;
        control.SetBounds(0, 0, width, inputHeight_);
        widestInput_ = std::max(widestInput_, width);
    }
    inputsHeight_ = fields.Count() * (inputHeight_ + m_.VertSpacing);
}

// A select-only list cannot show a text that is none of its choices: it then shows no choice.
ui::TWinControl& TConfigurableDialogBuilder::CreateInput(const TConfigurableDialogEdit& field) {
    ui::TWinControl* control = nullptr;
    if (field.UseList())
        control = &window_.Make<ui::TComboBox>(&window_, UString());
    else
        control = &window_.Make<ui::TEdit>(&window_, UString());
    const ui::TEditBoxLayout box = widgets_.DefaultEditBox(control->Font());
    control->SetBounds(0, 0, box.Size.cx, box.Size.cy);
    control->SetTabOrder(NextTabOrder());
    if (dialog_.FSeedValuesOnExecute) control->SetText(field.Value());
    field.AssignTo(*control);
    if (auto* list = dynamic_cast<ui::TComboBox*>(control); list && list->DropDownList && list->ItemIndex() < 0)
        list->SetText(u"");
    return *control;
}

// The window's own size: the framework knows only the client area, so the window is centred by
// that; a backend with frames centres the framed window itself (Position is ScreenCenter).
void TConfigurableDialogBuilder::SizeWindow() {
    const int contentWidth = std::max({messageWidth_, widestInput_ + labelWidth_, buttonRowWidth_});
    const int width = textLeft_ + contentWidth + m_.HorzMargin;
    const int height =
        2 * m_.VertMargin + std::max(messageHeight_ + m_.ButtonHeight + m_.VertSpacing + inputsHeight_, iconHeight_);
    const ui::TSize screen = widgets_.ScreenSize();
    window_.SetBounds(screen.cx / 2 - width / 2, screen.cy / 2 - height / 2, width, height);
}

void TConfigurableDialogBuilder::PlaceIcon() {
    if (!iconId_) return;
    ui::TImage& image = window_.Make<ui::TImage>(&window_, u"Image");
    image.SetPicture(LoadSystemIcon(iconId_));
    image.SetBounds(m_.HorzMargin, m_.VertMargin, TDialogMetrics::IconSize, TDialogMetrics::IconSize);
}

// The framework has no right-to-left windows, so the message always starts at the text's left.
void TConfigurableDialogBuilder::PlaceMessage() {
    ui::TLabel& message = window_.Make<ui::TLabel>(&window_, u"Message");
    message.SetWordWrap(true);
    message.SetText(dialog_.FMessage);
    messageLeft_ = textLeft_;
    message.SetBounds(messageLeft_, m_.VertMargin, messageWidth_, messageHeight_);
}

void TConfigurableDialogBuilder::PlaceInputs() {
    const TConfigurableDialogEdits& fields = *dialog_.FEdits;
    int rowTop = messageHeight_ + 2 * m_.VertSpacing;
    for (int i = 0; i < fields.Count(); ++i) {
        ui::TWinControl& control = *dialog_.FEditArray[i];
        if (fields.Items(i).Focused()) window_.SetActiveControl(&control);
        const ui::TRect size = control.BoundsRect();
        control.SetBounds(messageLeft_, rowTop, size.Width, size.Height);
        if (ui::TLabel* label = labels_[i]) {
            label->SetBounds(messageLeft_, rowTop, labelWidth_, label->BoundsRect().Height);
            AlignLabelBaseline(control, *label);
            control.SetBounds(messageLeft_ + labelWidth_, rowTop, size.Width, size.Height);
        }
        rowTop += inputHeight_ + m_.VertSpacing;
    }
}

// From the last button to the first, so that the row stands right-aligned in collection order.
void TConfigurableDialogBuilder::PlaceButtons() {
    int x = window_.ClientWidth() - m_.HorzMargin;
    const int top = messageHeight_ + m_.VertMargin + m_.VertSpacing + inputsHeight_;
    for (auto button = buttons_.rbegin(); button != buttons_.rend(); ++button) {
        const int width = (*button)->BoundsRect().Width;
        (*button)->SetBounds(x - width, top, width, m_.ButtonHeight);
        x -= width + m_.ButtonSpacing;
    }
}

// A window that opens with no control asking for the focus gives it to its first control in
// keyboard order, as the system's windows do.
void TConfigurableDialogBuilder::TakeFocus() {
    if (!window_.ActiveControl()) window_.SelectNext();
}
