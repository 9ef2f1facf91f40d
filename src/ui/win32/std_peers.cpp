#include "ui/win32/std_peers.h"

#include <algorithm>

#include "ui/application.h"

namespace ui::win32 {

namespace {

DWORD EditStyle(const TEdit& edit) { return WS_TABSTOP | ES_AUTOHSCROLL | (edit.PasswordChar ? ES_PASSWORD : 0); }

// The system's multi-line edit box breaks lines at CR LF only.
std::wstring WithCrLf(UStringView text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) out += L'\r';
        out += static_cast<wchar_t>(text[i]);
    }
    return out;
}

// SS_NOTIFY: the text takes the mouse itself, for its clicks, its moves and its own hint.
DWORD LabelStyle(const TLabel& label) { return (label.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP) | SS_NOTIFY; }

}  // namespace

EditPeer::EditPeer(TEdit& edit, Backend& backend)
    : EditPeer(edit, backend, {WC_EDITW, EditStyle(edit), WS_EX_CLIENTEDGE}) {}

EditPeer::EditPeer(TEdit& edit, Backend& backend, const WindowKind& kind) : Win32Peer(edit, backend, kind), edit_(edit) {
    if (edit.PasswordChar) ::SendMessageW(Window(), EM_SETPASSWORDCHAR, edit.PasswordChar, 0);
}

// What the user typed becomes the control's text; the selection follows the caret.
void EditPeer::Command(WORD code) {
    if (code != EN_CHANGE || Kit().following) return;
    FollowingUser following(Kit());
    edit_.SetText(WindowText(Window()));
    DWORD start = 0, end = 0;
    ::SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    edit_.SetSelection(static_cast<int>(start), static_cast<int>(end - start));
}

void EditPeer::ShowText() {
    ::SendMessageW(Window(), EM_SETLIMITTEXT, edit_.MaxLength() > 0 ? edit_.MaxLength() : 0, 0);
    FollowingUser following(Kit());  // the window's EN_CHANGE tells of the program's own change
    ::SetWindowTextW(Window(), WithCrLf(edit_.Text()).c_str());
    ShowDetail(Change::Selection);
}

void EditPeer::ShowDetail(Change what) {
    if (what != Change::Selection) return;
    ::SendMessageW(Window(), EM_SETSEL, edit_.SelStart(), edit_.SelStart() + edit_.SelLength());
}

// The edit box knows the selection: it carries out the command itself, and its EN_CHANGE tells
// the control. A password box gives nothing away.
bool EditPeer::Edit(EditCommand command) {
    if (edit_.PasswordChar && command != EditCommand::Paste) return true;
    switch (command) {
        case EditCommand::Cut: ::SendMessageW(Window(), WM_CUT, 0, 0); return true;
        case EditCommand::Copy: ::SendMessageW(Window(), WM_COPY, 0, 0); return true;
        case EditCommand::Paste: ::SendMessageW(Window(), WM_PASTE, 0, 0); return true;
    }
    return false;
}

MemoPeer::MemoPeer(TMemo& memo, Backend& backend)
    : EditPeer(memo, backend,
               {WC_EDITW,
                static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                   (memo.WordWrap ? 0 : WS_HSCROLL | ES_AUTOHSCROLL)),
                WS_EX_CLIENTEDGE}) {}

// New lines show at once, and the last of them stays in view, as a log's reader expects.
void MemoPeer::ShowDetail(Change what) {
    if (what == Change::Lines) {
        ShowText();
        ::SendMessageW(Window(), EM_LINESCROLL, 0, ::SendMessageW(Window(), EM_GETLINECOUNT, 0, 0));
        return;
    }
    EditPeer::ShowDetail(what);
}

ButtonPeer::ButtonPeer(TButton& button, Backend& backend)
    : Win32Peer(button, backend, {WC_BUTTONW, static_cast<DWORD>(WS_TABSTOP | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))}) {
    if (HBITMAP glyph = backend.pictures.Find(button.Glyph))
        ::SendMessageW(Window(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
}

void ButtonPeer::Command(WORD code) {
    if (code == BN_CLICKED) static_cast<TButton&>(Control()).Click();
}

// A standard kind's picture is the first half of its strip: the system greys a disabled one.
void ButtonPeer::ShowDetail(Change what) {
    auto* bitBtn = dynamic_cast<TBitBtn*>(&Control());
    if (what != Change::Picture || !bitBtn || bitBtn->Kind() == bkCustom) return;
    if (HBITMAP glyph = Kit().pictures.Find(BitBtnKindInfo(bitBtn->Kind()).Picture))
        ::SendMessageW(Window(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
}

ComboPeer::ComboPeer(TComboBox& combo, Backend& backend)
    : Win32Peer(combo, backend,
                {WC_COMBOBOXW, static_cast<DWORD>(WS_TABSTOP | WS_VSCROLL |
                                                  (combo.DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL))}),
      combo_(combo) {}

void ComboPeer::Command(WORD code) {
    if ((code != CBN_EDITCHANGE && code != CBN_SELCHANGE) || Kit().following) return;
    FollowingUser following(Kit());
    if (code == CBN_SELCHANGE) {
        const LRESULT index = ::SendMessageW(Window(), CB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<std::size_t>(index) < combo_.Items().size()) combo_.SetText(combo_.Items()[index]);
        return;
    }
    combo_.SetText(WindowText(Window()));
}

void ComboPeer::ShowText() {
    const auto found = std::find(combo_.Items().begin(), combo_.Items().end(), combo_.Text());
    const WPARAM index = found == combo_.Items().end() ? static_cast<WPARAM>(-1) : found - combo_.Items().begin();
    ::SendMessageW(Window(), CB_SETCURSEL, index, 0);
    if (!combo_.DropDownList) ::SetWindowTextW(Window(), Wide(combo_.Text()).c_str());
}

void ComboPeer::ShowDetail(Change what) {
    if (what != Change::Items) return;
    ::SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
    for (const UString& item : combo_.Items())
        ::SendMessageW(Window(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    ShowText();
}

// The window's height includes the dropped-down list; the box itself keeps the system's height.
TRect ComboPeer::Placement() const {
    TRect bounds = Win32Peer::Placement();
    bounds.Height += 8 * std::max(bounds.Height, 16);
    return bounds;
}

LabelPeer::LabelPeer(TLabel& label, Backend& backend) : Win32Peer(label, backend, {WC_STATICW, LabelStyle(label)}) {}

void LabelPeer::Command(WORD code) {
    if (code == STN_CLICKED) Control().Click();
}

// Word wrapping may be switched after the label was made: the style follows before the text shows.
void LabelPeer::ShowText() {
    const LONG style = ::GetWindowLongW(Window(), GWL_STYLE) & ~SS_TYPEMASK;
    ::SetWindowLongW(Window(), GWL_STYLE, style | LabelStyle(static_cast<TLabel&>(Control())));
    Win32Peer::ShowText();
}

}  // namespace ui::win32
