// The message box: a set of standard buttons with the caller's captions, on the configurable
// dialog.
#include <sstream>

#include <gtest/gtest.h>

#include "abcDialog.h"
#include "support/dialog_fixture.h"
#include "ui/buttons.h"
#include "ui/extctrls.h"
#include "ui/headless/script_driver.h"

using ui::TRect;

namespace {

// Each test fills dialog_ through Describe, then sets user_.OnModal, either itself, through
// Answer, or through RecordAndClose, before calling Execute, because the handler runs only while
// the box is modal; one dialog_ serves every Execute of a test.
class MessageDialogTest : public DialogFixture {
protected:
    // As the remote-support command sets it up: every property, before each Execute.
    void Describe(UStringView caption, std::vector<UString> captions, TMsgDlgButtons buttons, TMsgDlgType type,
                  std::vector<UString> lines) {
        dialog_.SetCaption(caption);
        // Both lists are cleared first because dialog_ lives for the whole test, and the loops
        // call Describe again and again; without this, captions and message lines would pile up
        // from one case to the next.
        dialog_.ButtonCaptions().Clear();
        for (const UString& text : captions) dialog_.ButtonCaptions().Add(text);
        dialog_.SetButtons(buttons);
        dialog_.SetDlgType(type);
        dialog_.Message().Clear();
        for (const UString& line : lines) dialog_.Message().Add(line);
    }
    void DescribeFileNotFound() {
        Describe(u"File Not Found", {u"OK"}, {mbOK}, mtError, {u"Quick Support application missing."});
    }
    // Presses the button with that caption, or the close box for "close".
    void Answer(const std::string& caption) {
        // The caption is captured by value because the handler runs later, during Execute, after
        // Answer has returned. "close" is checked first, so a button captioned "close" cannot be
        // pressed this way.
        user_.OnModal = [caption](ui::TForm& form) {
            if (caption == "close") return form.Close();
            for (const auto& component : form.Components())
                if (auto* button = dynamic_cast<ui::TBitBtn*>(component.get());
                    button && ToUtf8(button->Text()) == caption)
                    return button->Click();
            // Reached only when no TBitBtn carries the caption; it records a failure and lets the
            // test go on.
            ADD_FAILURE() << "no button " << caption;
        };
    }

    TabcMessageDialog dialog_{nullptr};
};

// The message ends with CR LF, and its terminator is measured with it: two lines of 13 px. The
// message is 34 characters (238 px); the icon, 32 px and the spacing 14 put it at 62; "OK" is
// under the smallest button width 74.
TEST_F(MessageDialogTest, FileNotFoundBox) {
    DescribeFileNotFound();
    ShownWindow shown;
    RecordAndClose(shown);
    EXPECT_EQ(dialog_.Execute(), ui::mrCancel) << "the close box";
    EXPECT_EQ(shown.title, "File Not Found");
    // Width is 62 + 238 + 16 = 316 and height is 10 + 26 + 23 + 10 + 10 = 79, where 26 is the two
    // message lines of 13. The origin is 512 - 158 and 384 - 39, half of each size rounded down.
    EXPECT_EQ(shown.bounds, (TRect{512 - 158, 384 - 39, 62 + 238 + 16, 10 + 26 + 23 + 10 + 10}));
    ASSERT_EQ(shown.controls.size(), 3u);
    EXPECT_EQ(shown.controls[0].kind, "TBitBtn");
    EXPECT_EQ(shown.controls[0].text, "OK");
    // The single button is right-aligned with a 16 px margin: 316 - 16 - 74 = 226. Its top is 46 =
    // 10 + 26 + 10, below the two-line message.
    EXPECT_EQ(shown.controls[0].bounds, (TRect{316 - 16 - 74, 46, 74, 23}));
    EXPECT_EQ(shown.controls[1].kind, "TImage");
    EXPECT_EQ(shown.controls[1].name, "Image");
    EXPECT_EQ(shown.controls[1].bounds, (TRect{16, 10, 32, 32}));
    EXPECT_EQ(shown.controls[2].name, "Message");
    EXPECT_EQ(shown.controls[2].text, "Quick Support application missing.\r\n");
    // The label itself is one line of 13 high, although the layout reserved 26 for the terminated
    // text.
    EXPECT_EQ(shown.controls[2].bounds, (TRect{62, 10, 238, 13})) << "the label fits its own text";

    Answer("OK");
    // Answer is set after the first Execute; the same configuration is shown again, and this time
    // the OK button is pressed.
    EXPECT_EQ(dialog_.Execute(), ui::mrOk);
}

TEST_F(MessageDialogTest, IconsFollowTheType) {
    struct Case {
        TMsgDlgType type;
        const char16_t* picture;
    };
    for (const Case c : {Case{mtWarning, u"idi_exclamation"}, Case{mtError, u"idi_hand"},
                         Case{mtInformation, u"idi_asterisk"}, Case{mtConfirmation, u"idi_question"}}) {
        Describe(u"", {}, {}, c.type, {u"x"});
        // c is captured by reference; that holds because Execute runs within the same iteration.
        user_.OnModal = [&c](ui::TForm& form) {
            const auto* image = dynamic_cast<const ui::TImage*>(form.FindComponent(u"Image"));
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Picture(), c.picture);
            form.Close();
        };
        // The result is ignored; only the picture matters here.
        dialog_.Execute();
    }
}

// Buttons stand in the enumeration's order whatever the caller had in mind; captions are taken
// in list order.
TEST_F(MessageDialogTest, YesAndNoWithTheirOwnCaptions) {
    Describe(u"Question", {u"A", u"B"}, {mbNo, mbYes}, mtConfirmation, {u"Proceed?"});
    ShownWindow shown;
    RecordAndClose(shown);
    dialog_.Execute();
    const auto buttons = shown.Of("TBitBtn");
    ASSERT_EQ(buttons.size(), 2u);
    // Message 140 (the smallest); row 74 + 7 + 74 = 155 is wider: client 62 + 155 + 16.
    EXPECT_EQ(shown.bounds.Width, 233);
    EXPECT_EQ(buttons[0].text, "A");
    // The second button starts at 62 + 74 + 7 = 143. mbYes comes first in the enumeration, so it
    // takes "A" even though the set names mbNo first.
    EXPECT_EQ(buttons[0].bounds, (TRect{62, 46, 74, 23}));
    EXPECT_EQ(buttons[1].text, "B");
    EXPECT_EQ(buttons[1].bounds, (TRect{143, 46, 74, 23}));
    Answer("A");
    // "A" belongs to the Yes button, so the result is mrYes.
    EXPECT_EQ(dialog_.Execute(), ui::mrYes);
    Answer("B");
    EXPECT_EQ(dialog_.Execute(), ui::mrNo);
}

TEST_F(MessageDialogTest, ResultsAndRolesOfEveryButton) {
    struct Case {
        TMsgDlgBtn button;
        TModalResult result;
    };
    // The number is the result each button's item holds. Help's is 0, so pressing it leaves the
    // box open, and Execute ends through the close box with mrCancel.
    const Case cases[] = {{mbYes, 6},    {mbNo, 7},   {mbOK, 1},       {mbCancel, 2},    {mbAbort, 3}, {mbRetry, 4},
                          {mbIgnore, 5}, {mbAll, 12}, {mbNoToAll, 13}, {mbYesToAll, 14}, {mbHelp, 0},  {mbClose, 8}};
    for (const Case& c : cases) {
        Describe(u"", {u"Press"}, {c.button}, mtInformation, {u"x"});
        user_.OnModal = [](ui::TForm& form) {
            for (const auto& component : form.Components())
                if (auto* button = dynamic_cast<ui::TBitBtn*>(component.get())) {
                    // No button is made the default or the cancel button, and none gets a glyph,
                    // whatever its kind.
                    EXPECT_FALSE(button->Default);
                    EXPECT_FALSE(button->Cancel);
                    EXPECT_TRUE(button->GlyphBitmap().Empty());
                    button->Click();
                }
            if (form.ModalResult() == ui::mrNone) form.Close();  // Help does not close the box
        };
        EXPECT_EQ(dialog_.Execute(), c.result == 0 ? ui::mrCancel : c.result) << int(c.button);
        // The cast reaches the Buttons collection of the configurable dialog, where the one button
        // made for the case sits at index 0.
        EXPECT_EQ(static_cast<TConfigurableDialog&>(dialog_).Buttons().Items(0).ModalResult(), c.result);
    }
}

TEST_F(MessageDialogTest, NoButtonsLeaveTheCloseBox) {
    Describe(u"", {}, {}, mtInformation, {u"Done."});
    ShownWindow shown;
    RecordAndClose(shown);
    EXPECT_EQ(dialog_.Execute(), ui::mrCancel);
    EXPECT_TRUE(shown.Of("TBitBtn").empty());
    EXPECT_EQ(shown.title, "Information");
    // The row is 0 wide but the button height and a spacing stay reserved.
    EXPECT_EQ(shown.bounds, (TRect{512 - 109, 384 - 39, 62 + 140 + 16, 10 + 26 + 23 + 10 + 10}));
}

TEST_F(MessageDialogTest, Titles) {
    struct Case {
        const char16_t* caption;
        TMsgDlgType type;
        const char* title;
    };
    // An empty caption falls back to a title chosen by the type; a non-empty caption is used as it
    // stands, whatever the type.
    const Case cases[] = {
        {u"", mtConfirmation, "Confirm"},
        {u"", mtWarning, "Warning"},
        {u"", mtError, "Error"},
        {u"", mtInformation, "Information"},
        {u"", mtCustom, "vorl Updater"},
        {u"Mine", mtCustom, "Mine"},
        {u"File Not Found", mtError, "File Not Found"},
    };
    for (const Case& c : cases) {
        Describe(c.caption, {}, {}, c.type, {});
        ShownWindow shown;
        RecordAndClose(shown);
        dialog_.Execute();
        EXPECT_EQ(shown.title, c.title);
    }
}

TEST_F(MessageDialogTest, FewerCaptionsThanButtonsShowNothing) {
    // Two buttons but one caption: building the second button reads caption index 1, which is out
    // of range.
    Describe(u"", {u"OK"}, {mbOK, mbCancel}, mtWarning, {u"one", u"two"});
    try {
        dialog_.Execute();
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), u"List index out of bounds (1)");
    }
    // The error is raised before anything becomes modal, so no form is shown.
    EXPECT_EQ(user_.modalCount, 0);
    const TConfigurableDialog& inherited = dialog_;
    EXPECT_EQ(inherited.Buttons().Count(), 1) << "the button made before the error stays";
    // The message is still passed on, each line ended by CR LF.
    EXPECT_EQ(inherited.Message(), u"one\r\ntwo\r\n");
}

TEST_F(MessageDialogTest, PropertiesReachTheConfigurableDialog) {
    TStringList lines;
    lines.Add(u"first");
    lines.Add(u"second");
    // SetMessage copies the lines, as the check after lines.Clear() shows.
    dialog_.SetMessage(lines);
    dialog_.SetCaption(u"Title");
    dialog_.SetDlgType(mtError);
    const TConfigurableDialog& inherited = dialog_;
    EXPECT_EQ(inherited.Message(), u"first\r\nsecond\r\n");
    EXPECT_EQ(inherited.Caption(), u"Title");
    EXPECT_EQ(inherited.DlgType(), mtError);
    lines.Clear();
    EXPECT_EQ(dialog_.Message().Count(), 2) << "a copy of the lines";
    dialog_.ButtonCaptions().Add(u"old");
    TStringList captions;
    captions.Add(u"Yes");
    dialog_.SetButtonCaptions(captions);
    // Giving the list its own contents back leaves it unchanged rather than emptying it.
    dialog_.SetButtonCaptions(dialog_.ButtonCaptions());
    EXPECT_EQ(dialog_.ButtonCaptions().Lines(), (std::vector<UString>{u"Yes"}));
    // Each button is one bit: mbOK is bit 2 (4); mbYes is bit 0 and mbClose bit 11, together
    // 0x801.
    EXPECT_EQ(TMsgDlgButtons{mbOK}.Bits(), 4);
    EXPECT_EQ((TMsgDlgButtons{mbYes, mbClose}.Bits()), 0x801);
}

// The script driver shows the box through its modal lines and presses what the script says.
TEST_F(MessageDialogTest, ScriptDriverShowsAndAnswersTheBox) {
    // Clicking Show runs Execute from inside the driver's main loop, so the box appears as a
    // nested modal form.
    ui::TForm& host = app_->CreateForm<ui::TForm>(u"Host");
    TModalResult result = -1;
    host.Make<ui::TButton>(&host, u"Show").OnClick = [this, &result] {
        DescribeFileNotFound();
        result = dialog_.Execute();
    };
    struct Case {
        const char* script;
        TModalResult result;
    };
    const Case cases[] = {{"answer OK\nclick Show\n", ui::mrOk},
                          {"answer close\nclick Show\n", ui::mrCancel},
                          {"click Show\nkey Enter\n", ui::mrOk},  // the only button has the focus
                          {"click Show\n", ui::mrCancel}};        // the script ends: the close box
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        std::ostringstream out;
        ui::ScriptDriver driver(in, out);
        // The handler refers to this iteration's driver, which outlives RunMainLoop.
        user_.OnModal = [&driver](ui::TForm& form) { driver.RunModal(form); };
        driver.RunMainLoop(*app_);
        EXPECT_EQ(driver.ExitCode(), 0) << c.script << out.str();
        EXPECT_EQ(result, c.result) << c.script;
        // Every script yields the same output; the message line appears without its trailing CR
        // LF.
        EXPECT_EQ(out.str(), "modal File Not Found\nmodal-text Quick Support application missing.\nmodal-button OK\n");
    }
}

}  // namespace
