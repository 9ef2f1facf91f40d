#pragma once
// The system's file-open and file-save dialogs.
#include "ui/component.h"

namespace ui {

class TFileDialog : public TComponent {
public:
    enum class Kind { Open, Save };
    TFileDialog(TComponent* owner, UString name, Kind kind) : TComponent(owner, std::move(name)), kind_(kind) {}

    Kind DialogKind() const { return kind_; }
    UString Filter;    // "description|pattern|description|pattern..."
    UString FileName;  // the choice, after Execute returned true
    UString Title;     // empty: the system's "Open" or "Save As"

    bool Execute();

private:
    Kind kind_;
};

class TOpenDialog : public TFileDialog {
public:
    TOpenDialog(TComponent* owner, UString name) : TFileDialog(owner, std::move(name), Kind::Open) {}
};

class TSaveDialog : public TFileDialog {
public:
    TSaveDialog(TComponent* owner, UString name) : TFileDialog(owner, std::move(name), Kind::Save) {}
};

}  // namespace ui
