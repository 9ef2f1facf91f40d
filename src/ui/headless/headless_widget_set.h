#pragma once
// A backend without a display: fixed text metrics (every character 7 px wide, lines 13 px high),
// a 1024 x 768 screen, a clipboard in memory, and a scripted user in place of a person.
#include "ui/widget_set.h"

namespace ui {

class TFileDialog;

// Stands in for the person in front of the screen.
class ScriptedUser {
public:
    virtual ~ScriptedUser() = default;
    // Acts on the main window until the program should end.
    virtual void RunMainLoop(TApplication& application) = 0;
    // Acts on a modal window until it has a result.
    virtual void RunModal(TForm& form) = 0;
    virtual bool FileDialog(TFileDialog& dialog) = 0;
};

class HeadlessWidgetSet : public WidgetSet {
public:
    static constexpr int CharWidth = 7;
    static constexpr int LineHeight = 13;

    // Without a user, modal windows close at once by their close box and file dialogs are
    // cancelled.
    void SetUser(ScriptedUser* user) { user_ = user; }

    void ShowForm(TForm&) override {}
    void HideForm(TForm&) override {}
    void RunMessageLoop(TApplication& application) override;
    void RunModal(TForm& form) override;

    TSize TextExtent(const TFont& font, UStringView text) override;
    TTextMetric TextMetrics(const TFont& font) override;
    TSize WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) override;
    TSize ScreenSize() override { return {1024, 768}; }
    TEditBoxLayout DefaultEditBox(const TFont& font) override;

    UString ClipboardText() override { return clipboard_; }
    void SetClipboardText(UStringView text) override { clipboard_ = UString(text); }

    bool ExecuteFileDialog(TFileDialog& dialog) override;

private:
    ScriptedUser* user_ = nullptr;
    UString clipboard_;
};

}  // namespace ui
