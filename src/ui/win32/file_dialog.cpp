/*
 * Runs the system's open or save dialog for a file dialog control. The control's name, filter and
 * title go into the request. The chosen name is written back only when the user confirms.
 */
#include "ui/win32/file_dialog.h"

#include <vector>

namespace ui::win32 {

std::wstring CommonDialogFilter(UStringView filter) {
    if (filter.empty()) return {};
    std::wstring out = Wide(filter);
    for (wchar_t& c : out)
        if (c == L'|') c = L'\0';
    out += L'\0';
    return out + L'\0';
}

bool RunFileDialog(TFileDialog& dialog, HWND owner) {
    const bool open = dialog.DialogKind() == TFileDialog::Kind::Open;
    // 32768 characters holds the longest extended path. The preset name is cut so that at least
    // one NUL remains.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring preset = Wide(dialog.FileName);
    preset.copy(name.data(), std::min(preset.size(), name.size() - 1));
    const std::wstring filter = CommonDialogFilter(dialog.Filter), title = Wide(dialog.Title);
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = owner;
    request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    request.nFilterIndex = 1;
    request.lpstrFile = name.data();
    request.nMaxFile = static_cast<DWORD>(name.size());
    request.lpstrTitle = title.empty() ? nullptr : title.c_str();  // none: the system's "Open" or "Save As"
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR |
                    (open ? OFN_FILEMUSTEXIST : OFN_OVERWRITEPROMPT);
    // On cancel or failure the control's FileName is left as it was.
    if (!(open ? ::GetOpenFileNameW(&request) : ::GetSaveFileNameW(&request))) return false;
    dialog.FileName = FromWide(name.data(), wcslen(name.data()));
    return true;
}

}  // namespace ui::win32
