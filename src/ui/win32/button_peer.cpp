/*
 * Builds push-button peers. The constructor picks the default or plain button style from the
 * control and shows its glyph. A click from the system presses the control.
 */
#include "ui/win32/button_peer.h"

namespace ui::win32 {

ButtonPeer::ButtonPeer(TButton& button, Toolkit& toolkit)
    : Win32Peer(button, toolkit, {WC_BUTTONW, static_cast<DWORD>(WS_TABSTOP | (button.Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))}) {
    if (HBITMAP glyph = toolkit.pictures.Find(button.Glyph))
        ::SendMessageW(Window(), BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(glyph));
}

void ButtonPeer::Command(WORD code) {
    if (code == BN_CLICKED) static_cast<TButton&>(Control()).Click();
}

std::unique_ptr<ControlPeer> Toolkit::Button(TButton& button) { return std::make_unique<ButtonPeer>(button, *this); }

}  // namespace ui::win32
