#pragma once
// What every peer needs of the backend: fonts, pictures, and a way to tell a model change that
// merely follows the user's input from one the program made.
#include "ui/win32/font_cache.h"
#include "ui/win32/picture_store.h"

namespace ui::win32 {

struct Backend {
    FontCache fonts;
    PictureStore pictures;
    // While above zero, the model is taking over what the windows already show, and peers leave
    // the windows alone, so that the caret and selection stay where the user put them.
    int following = 0;
};

class FollowingUser {
public:
    explicit FollowingUser(Backend& backend) : backend_(backend) { ++backend_.following; }
    ~FollowingUser() { --backend_.following; }
    FollowingUser(const FollowingUser&) = delete;
    FollowingUser& operator=(const FollowingUser&) = delete;

private:
    Backend& backend_;
};

// The module's instance, which registers and owns the window classes.
HINSTANCE Instance();

}  // namespace ui::win32
