// The close query of windows: asked once for every way a modal window ends, and a failing query
// keeps any window open.
#include <gtest/gtest.h>

#include "support/dialog_fixture.h"
#include "ui/stdctrls.h"

namespace {

class FormCloseQuery : public DialogFixture {
protected:
    ui::TForm& main_ = app_->CreateForm<ui::TForm>(u"Main");
    ui::TForm& other_ = app_->Make<ui::TForm>(u"Other");
};

TEST_F(FormCloseQuery, FailingQueryKeepsAModelessWindowOpen) {
    // A query that throws counts as a refusal: the window stays visible, and the message reaches
    // the fixture's exception record once per Close.
    other_.OnCloseQuery = []() -> bool { throw Exception(u"not now"); };
    other_.Show();
    other_.Close();
    EXPECT_TRUE(other_.Visible());
    main_.OnCloseQuery = other_.OnCloseQuery;
    main_.Close();
    EXPECT_FALSE(app_->Terminated());
    EXPECT_EQ(exceptions_, (std::vector<UString>{u"not now", u"not now"}));
}

TEST_F(FormCloseQuery, ModalWindowIsAskedOncePerResult) {
    std::vector<ui::TModalResult> asked;
    // Refuses the first two results and accepts the third, so every attempt to end the run is
    // recorded.
    other_.OnCloseQuery = [&] {
        asked.push_back(other_.ModalResult());
        return asked.size() > 2;
    };
    ui::TButton& ok = other_.Make<ui::TButton>(&other_, u"OK");
    ok.ModalResult = ui::mrOk;
    // Runs inside ShowModal: the OK click and Close are each refused, leaving the result at
    // mrNone, and only mrYes, the third attempt, ends the run.
    user_.OnModal = [&](ui::TForm& form) {
        ok.Click();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.Close();
        EXPECT_EQ(form.ModalResult(), ui::mrNone);
        form.SetModalResult(ui::mrYes);
    };
    EXPECT_EQ(other_.ShowModal(), ui::mrYes);
    EXPECT_EQ(asked, (std::vector<ui::TModalResult>{ui::mrOk, ui::mrCancel, ui::mrYes}));
    // ShowModal has returned, so the window is no longer modal and this asks nothing.
    other_.SetModalResult(ui::mrOk);
    EXPECT_EQ(asked.size(), 3u) << "a window that is not modal is not asked";
}

}  // namespace
