#pragma once
// The application object: owner of the forms, the message loop, the exception hook and the
// hint shown by status bars. One per process, made by the program's entry.
#include <functional>
#include <memory>
#include <vector>

#include "base/exception.h"
#include "ui/component.h"
#include "ui/widget_set.h"

namespace ui {

class TForm;

class TApplication : public TComponent {
public:
    explicit TApplication(std::unique_ptr<WidgetSet> widgets);
    ~TApplication() override;

    WidgetSet& Widgets() { return *widgets_; }
    UString Title;

    // Makes a form owned by the application and runs its creation handler; the first one made
    // becomes the main window.
    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        T& form = Make<T>(std::forward<Args>(args)...);
        if (!mainForm_) mainForm_ = &form;
        form.DoCreate();
        return form;
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main window and handles input until it closes.
    void Run();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // Receives every exception that escapes an event handler. Without one, the message is
    // written to standard error.
    std::function<void(const Exception&)> OnException;
    void HandleException(const Exception& e);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    const UString& Hint() const { return hint_; }
    void SetHint(UStringView hint);
    void AddHintListener(const void* key, std::function<void(const UString&)> listener);
    void RemoveHintListener(const void* key);

    void FormDestroyed(const TForm& form);

private:
    std::unique_ptr<WidgetSet> widgets_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    TCursor cursor_ = TCursor::Default;
    UString hint_;
    std::vector<std::pair<const void*, std::function<void(const UString&)>>> hintListeners_;
};

// The process's application object; it must exist.
TApplication& Application();

}  // namespace ui
