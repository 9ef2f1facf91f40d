// Labels on the native backend as the screen shows them: bold text is bolder than regular
// however the bold reached the label, and a label that sizes itself to its text shows all of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/native_widget_set.h"
#include "ui/stdctrls.h"
// After the framework's headers, whose names the Windows headers would rename.
#include "platform/win32/windows_api.h"
#include "window_ink.h"

namespace {

HWND WindowOf(const ui::TForm& form) { return reinterpret_cast<HWND>(ui::Application().Widgets().WindowHandle(form)); }

// The label's own window: the static text at its place on the form.
HWND StaticOf(const ui::TForm& form, const ui::TLabel& label) {
    const ui::TRect& at = label.BoundsRect();
    return ChildWindowFromPointEx(WindowOf(form), {at.Left + 1, at.Top + 1}, CWP_SKIPINVISIBLE);
}

// Handles what the system has queued and paints whatever is left to paint.
void Settle(const ui::TForm& form) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    RedrawWindow(WindowOf(form), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

class LabelWindow : public ::testing::Test {
protected:
    ui::TForm& NewForm(const char16_t* name) {
        ui::TForm& form = application_.CreateForm<ui::TForm>(name);
        form.SetText(name);
        form.SetClientSize(400, 300);
        return form;
    }
    ui::TLabel& NewLabel(ui::TForm& form, int top, UStringView text) {
        ui::TLabel& label = form.Make<ui::TLabel>(&form, u"");
        label.SetBounds(10, top, 0, 0);
        label.SetText(text);
        return label;
    }

    ui::TApplication application_{ui::CreateNativeWidgetSet()};
};

TEST_F(LabelWindow, BoldIsWiderInkThanRegularWhereverItWasSet) {
    enum class Bold { BeforeShown, AfterShown, FromTheWindow };
    struct Case {
        const char16_t* name;
        int height;
        Bold when;
    };
    const Case cases[] = {
        {u"bold set before the window shows, 13 px", 13, Bold::BeforeShown},
        {u"bold set on a label already shown, 13 px", 13, Bold::AfterShown},
        {u"bold of the window's font, 13 px", 13, Bold::FromTheWindow},
        {u"bold set on a label already shown, 11 px", 11, Bold::AfterShown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        ui::TForm& form = NewForm(c.name);
        ui::TFont font = form.Font();
        font.Height = c.height;
        font.Bold = c.when == Bold::FromTheWindow;
        form.SetFont(font);
        ui::TLabel& regular = NewLabel(form, 10, u"Downloads Folder:");
        regular.SetBold(false);
        ui::TLabel& bold = NewLabel(form, 40, u"Downloads Folder:");
        if (c.when == Bold::BeforeShown) bold.SetBold(true);
        form.Show();
        Settle(form);
        if (c.when == Bold::AfterShown) {
            bold.SetBold(true);
            Settle(form);
        }
        const Ink regularInk = InkOf(StaticOf(form, regular)), boldInk = InkOf(StaticOf(form, bold));
        ASSERT_GT(regularInk.Width(), 0) << "the regular text shows";
        EXPECT_GT(boldInk.Width(), regularInk.Width());
        form.Hide();
    }
}

// Texts that lost their last pixels once: the ink of each ends with a column of background to
// spare before the label's right edge.
TEST_F(LabelWindow, ALabelSizedToItsTextShowsAllOfIt) {
    struct Case {
        const char16_t* text;
        int height;
        bool bold;
    };
    const Case cases[] = {
        {u"1.0.0.14", 11, false},           {u"Version XE5", 11, false},        {u"Updater", 11, true},
        {u"Downloads Folder:", 13, true},   {u"Proxy Server/Port:", 13, false}, {u"Socket Error # 10061", 13, true},
        {u"PLX Update available", 13, true}, {u"Download progress..", 13, false},
    };
    ui::TForm& form = NewForm(u"Labels");
    std::vector<ui::TLabel*> labels;
    int top = 5;
    for (const Case& c : cases) {
        ui::TLabel& label = NewLabel(form, top, u"");
        ui::TFont font = label.Font();
        font.Height = c.height;
        font.Bold = c.bold;
        label.SetFont(font);
        label.SetText(c.text);
        labels.push_back(&label);
        top += 30;
    }
    form.Show();
    Settle(form);
    for (const ui::TLabel* label : labels) {
        SCOPED_TRACE(ToUtf8(label->Text()));
        HWND window = StaticOf(form, *label);
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        const Ink ink = InkOf(window);
        ASSERT_GE(ink.right, 0) << "the text shows";
        EXPECT_LE(ink.right, client.right - 2) << "no background after the text in a label " << client.right << " wide";
        EXPECT_EQ(ink.lines, 1);
    }
}

}  // namespace
