#pragma once
// What every peer needs of the backend: fonts, pictures, and a way to tell a model change that
// merely follows the user's input from one the program made.
#include "ui/fltk/font_table.h"
#include "ui/fltk/picture_store.h"

namespace ui::fltk {

struct Toolkit {
    FontTable fonts;
    PictureStore pictures;
    // While above zero, the model is taking over what the widgets already show, and peers leave
    // the widgets alone, so that the caret and selection stay where the user put them.
    int following = 0;
};

class FollowingUser {
public:
    explicit FollowingUser(Toolkit& toolkit) : toolkit_(toolkit) { ++toolkit_.following; }
    ~FollowingUser() { --toolkit_.following; }
    FollowingUser(const FollowingUser&) = delete;
    FollowingUser& operator=(const FollowingUser&) = delete;

private:
    Toolkit& toolkit_;
};

}  // namespace ui::fltk
