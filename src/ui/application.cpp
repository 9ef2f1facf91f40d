/*
 * Implements the process's single application object, reached through Application(). The
 * constructor registers it in a file-level pointer, and the destructor clears that pointer after
 * destroying the owned components. In between, the object forwards cursor changes to its widget
 * set, runs the message loop for the main form and relays hint changes to registered listeners.
 */
#include "ui/application.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "ui/form.h"

namespace ui {

namespace {
TApplication* current = nullptr;  // the process-wide application object
}

TApplication& Application() {
    assert(current && "the program makes its application object first");
    return *current;
}

TApplication::TApplication(std::unique_ptr<WidgetSet> widgets) : TComponent(nullptr, u"Application"), widgets_(std::move(widgets)) {
    // Making a second application object while one exists trips this assert.
    assert(!current);
    current = this;
}

// The forms go first, while the widget set they talk to still exists.
TApplication::~TApplication() {
    DestroyComponents();
    current = nullptr;
}

void TApplication::Run() {
    // Without a main form nothing is shown and no message loop runs.
    if (!mainForm_) return;
    mainForm_->Show();
    widgets_->RunMessageLoop(*this);
}

void TApplication::HandleException(const Exception& e) {
    if (OnException) OnException(e);
    else std::fprintf(stderr, "%s\n", e.what());
}

void TApplication::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    widgets_->SetCursor(cursor);
}

void TApplication::SetHint(UStringView hint) {
    // An unchanged hint notifies no one. Listeners are called in the order they were added.
    if (hint == hint_) return;
    hint_ = UString(hint);
    for (auto& [key, listener] : hintListeners_) listener(hint_);
}

void TApplication::AddHintListener(const void* key, std::function<void(const UString&)> listener) {
    hintListeners_.emplace_back(key, std::move(listener));
}

void TApplication::RemoveHintListener(const void* key) {
    // Removes every entry added with key, so one key can stand for several listeners.
    std::erase_if(hintListeners_, [key](const auto& entry) { return entry.first == key; });
}

void TApplication::FormDestroyed(const TForm& form) {
    // Only clears the pointer so that MainForm does not point at a destroyed form; no other form
    // becomes the main window.
    if (mainForm_ == &form) mainForm_ = nullptr;
}

}  // namespace ui
