/*
 * Builds a throwaway dialog around the text and shows it modally. The scoped holder releases the
 * form once ShowModal returns.
 */
#include "ui/message_box.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/stdctrls.h"

namespace ui {

namespace {

constexpr int Margin = 12, ButtonWidth = 75, ButtonHeight = 25;

}  // namespace

void ShowMessage(UStringView text) {
    TApplication& application = Application();
    TScopedComponent<TForm> box(application.Make<TForm>(UString()));
    box->SetText(application.Title);
    box->BorderStyle = TBorderStyle::Dialog;
    box->Position = TPosition::ScreenCenter;
    TLabel& message = box->Make<TLabel>(&*box, u"Message");
    message.SetText(text);
    // SetText has sized the label to its text already, so only its position moves to the margin.
    message.SetBounds(Margin, Margin, message.BoundsRect().Width, message.BoundsRect().Height);
    // A label 40 wide gives max(40, 75) + 24 = 99, and the button then sits at (99 - 75) / 2 = 12.
    const int width = std::max(message.BoundsRect().Width, ButtonWidth) + 2 * Margin;
    TButton& ok = box->Make<TButton>(&*box, u"OK");
    ok.SetText(u"OK");
    ok.Default = true;
    ok.ModalResult = mrOk;
    ok.SetTabOrder(0);
    ok.SetBounds((width - ButtonWidth) / 2, message.BoundsRect().Bottom() + Margin, ButtonWidth, ButtonHeight);
    // The client height ends one margin below the button.
    box->SetClientSize(width, ok.BoundsRect().Bottom() + Margin);
    box->SetActiveControl(&ok);
    box->ShowModal();
}

}  // namespace ui
