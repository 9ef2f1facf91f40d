#include "ui/comctrls.h"

#include <algorithm>

#include "ui/application.h"

namespace ui {

void TProgressBar::SetPosition(int position) {
    position = std::clamp(position, Min, Max);
    if (position == position_) return;
    position_ = position;
    Notify(Change::Position);
}

TStatusBar::TStatusBar(TComponent* owner, TWinControl* parent, UString name)
    : TWinControl(owner, parent, std::move(name)) {
    Application().AddHintListener(this, [this](const UString& hint) {
        if (AutoHint) SetText(GetLongHint(hint));
    });
}

TStatusBar::~TStatusBar() { Application().RemoveHintListener(this); }

}  // namespace ui
