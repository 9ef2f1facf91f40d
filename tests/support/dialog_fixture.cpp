/*
 * Lets tests drive modal windows. DialogFixture gives the headless widget set a ModalUser before
 * the application takes the set, so each modal form reaches RunModal, which counts it and hands it
 * to OnModal. RecordAndClose sets OnModal to snapshot the form's title, bounds and controls, then
 * close the form.
 */
#include "support/dialog_fixture.h"

#include "ProgramSetup.h"
#include "base/persistent.h"

void ModalUser::RunModal(ui::TForm& form) {
    ++modalCount;
    if (OnModal) OnModal(form);
}

std::vector<ShownControl> ShownWindow::Of(const std::string& kind) const {
    std::vector<ShownControl> found;
    for (const ShownControl& control : controls)
        if (control.kind == kind) found.push_back(control);
    return found;
}

ShownWindow Snapshot(const ui::TForm& form) {
    ShownWindow shown{ToUtf8(form.Text()), form.BoundsRect(), {}};
    for (const auto& component : form.Components())
        if (const auto* control = dynamic_cast<const ui::TControl*>(component.get()))
            shown.controls.push_back({ToUtf8(ClassName(typeid(*control))), ToUtf8(control->Name()),
                                      ToUtf8(control->Text()), control->BoundsRect()});
    return shown;
}

DialogFixture::DialogFixture(std::unique_ptr<ui::HeadlessWidgetSet> widgets) {
    // This has to come before the move, since after it widgets is null.
    widgets->SetUser(&user_);
    app_ = std::make_unique<ui::TApplication>(std::move(widgets));
    InitializeApplication(*app_);
    // Exceptions that reach the hook are kept as messages for the test to check.
    app_->OnException = [this](const Exception& e) { exceptions_.push_back(e.Message()); };
}

void DialogFixture::RecordAndClose(ShownWindow& into) {
    user_.OnModal = [&into](ui::TForm& form) {
        into = Snapshot(form);
        form.Close();
    };
}
