#pragma once
// Whether the model is taking over what the user did on a widget: while it is, the peers leave the
// widgets alone, so that the caret and the selection stay where the user put them.
namespace ui {

class Following {
public:
    bool Active() const { return depth_ > 0; }

private:
    friend class FollowingUser;
    int depth_ = 0;
};

// The model changes made while it lives follow the user's input.
class FollowingUser {
public:
    explicit FollowingUser(Following& following) : following_(following) { ++following_.depth_; }
    ~FollowingUser() { --following_.depth_; }
    FollowingUser(const FollowingUser&) = delete;
    FollowingUser& operator=(const FollowingUser&) = delete;

private:
    Following& following_;
};

}  // namespace ui
