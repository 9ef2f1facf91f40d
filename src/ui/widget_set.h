#pragma once
// What a backend provides: windows for forms, the message loop, text measurement, the screen,
// the clipboard and the file dialogs. The framework calls nothing else of the toolkit.
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

#include "ui/types.h"

namespace ui {

class TApplication;
class TForm;
class TFileDialog;

struct TTextMetric {
    int Height = 0, Ascent = 0, Descent = 0, InternalLeading = 0, ExternalLeading = 0;
    int AveCharWidth = 0, MaxCharWidth = 0;
};

// A single-line edit box as the system makes it for a font when nothing else is said: its size,
// and the client area its frame leaves, relative to the box's own top-left corner.
struct TEditBoxLayout {
    TSize Size;
    TRect Client;
};

class WidgetSet {
public:
    virtual ~WidgetSet() = default;

    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    // Handles input until the application is terminated.
    virtual void RunMessageLoop(TApplication& application) = 0;
    // Handles input for this window only until its ModalResult is set.
    virtual void RunModal(TForm& form) = 0;
    // Shows the window and handles its input alone (no other window responds) until finished()
    // returns true; finished() is asked on this thread, often. Without a display there is no
    // input: it only waits.
    virtual void RunWhileWaiting(TForm&, const std::function<bool()>& finished) { Wait(finished); }
    // Keeps every window of the program painted, and the program answering the system, until
    // finished() returns true, while something outside it runs; the user's keys and clicks are
    // dropped, so no command starts and no window closes meanwhile. finished() is asked on this
    // thread, often. Without a display it only waits.
    virtual void PaintWhileWaiting(const std::function<bool()>& finished) { Wait(finished); }
    virtual void SetCursor(TCursor) {}
    // The system's handle of the form's window, which the shell takes as the owner of what it
    // shows.
    virtual std::uintptr_t WindowHandle(const TForm&) { return 0; }

    // Width and height of a single line of text.
    virtual TSize TextExtent(const TFont& font, UStringView text) = 0;
    // The size a label that does not wrap needs to show the text whole, as this toolkit draws
    // labels; a toolkit whose labels draw past their bounds needs no more than the text's extent.
    virtual TSize LabelExtent(const TFont& font, UStringView text) { return TextExtent(font, text); }
    virtual TTextMetric TextMetrics(const TFont& font) = 0;
    // The size text takes when broken at word boundaries to fit maxWidth.
    virtual TSize WrappedTextExtent(const TFont& font, UStringView text, int maxWidth) = 0;
    virtual TSize ScreenSize() = 0;
    // How this toolkit frames a default single-line edit box with text in that font.
    virtual TEditBoxLayout DefaultEditBox(const TFont& font) = 0;

    virtual UString ClipboardText() = 0;
    virtual void SetClipboardText(UStringView text) = 0;
    // The text, and beside it the file at that full path, for pasting into a folder or a mail; a
    // clipboard that carries no files takes the text only.
    virtual void SetClipboardTextAndFile(UStringView text, UStringView) { SetClipboardText(text); }

    // Shows the dialog modally; true when the user chose a file.
    virtual bool ExecuteFileDialog(TFileDialog& dialog) = 0;

protected:
    static void Wait(const std::function<bool()>& finished) {
        while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

}  // namespace ui
