#include "ui/win32/edit_peer.h"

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

}  // namespace

EditPeer::EditPeer(TEdit& edit, Toolkit& toolkit)
    : EditPeer(edit, toolkit, {WC_EDITW, EditStyle(edit), WS_EX_CLIENTEDGE}) {}

EditPeer::EditPeer(TEdit& edit, Toolkit& toolkit, const WindowKind& kind) : Win32Peer(edit, toolkit, kind), edit_(edit) {
    if (edit.PasswordChar) ::SendMessageW(Window(), EM_SETPASSWORDCHAR, edit.PasswordChar, 0);
}

// What the user typed becomes the control's text; the selection follows the caret.
void EditPeer::Command(WORD code) {
    if (code != EN_CHANGE || Kit().following.Active()) return;
    FollowingUser following(Kit().following);
    edit_.SetText(WindowText(Window()));
    DWORD start = 0, end = 0;
    ::SendMessageW(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    edit_.SetSelection(static_cast<int>(start), static_cast<int>(end - start));
}

void EditPeer::ShowText() {
    ::SendMessageW(Window(), EM_SETLIMITTEXT, edit_.MaxLength() > 0 ? edit_.MaxLength() : 0, 0);
    FollowingUser following(Kit().following);  // the window's EN_CHANGE tells of the program's own change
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

std::unique_ptr<ControlPeer> Toolkit::Edit(TEdit& edit) { return std::make_unique<EditPeer>(edit, *this); }

}  // namespace ui::win32
