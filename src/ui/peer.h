#pragma once
// A backend's counterpart of a control: it renders the control's state and is told of each change.
namespace ui {

enum class Change { Bounds, Visible, Enabled, Text, Font, Lines, Position, Items, Focus, Selection, Picture, Hint };

enum class EditCommand { Cut, Copy, Paste };

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    virtual void Changed(Change what) = 0;
    // Paints the control now, while the program is busy and no events are handled.
    virtual void Repaint() {}
    // Carries out a clipboard command on the toolkit's own edit box, which knows the selection;
    // false leaves it to the control's model.
    virtual bool Edit(EditCommand) { return false; }
};

}  // namespace ui
