#include "ui/extctrls.h"

namespace ui {

void TImage::SetPicture(UStringView name) {
    picture_ = UString(name);
    Notify(Change::Picture);
}

}  // namespace ui
