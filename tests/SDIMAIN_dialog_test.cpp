// Start-up step 1: the main window makes the shared message box before anything else.
#include <gtest/gtest.h>

#include "ProgramSetup.h"
#include "SDIMAIN.h"
#include "support/mail_sink.h"
#include "support/temp_prefix.h"
#include "support/workstation.h"
#include "ui/application.h"
#include "ui/headless/headless_widget_set.h"

namespace {

class MainWindowDialog : public PrefixTest {
protected:
    void SetUp() override { LayOutLoopbackMail(); }

    ui::TApplication app_{std::make_unique<ui::HeadlessWidgetSet>()};
};

TEST_F(MainWindowDialog, MessageDialogBelongsToTheMainWindow) {
    TSDIAppForm& form = SetUpProgram(app_);
    ASSERT_NE(form.MessageDialog, nullptr);
    EXPECT_EQ(form.MessageDialog->Owner(), &form);
    EXPECT_EQ(form.MessageDialog->DlgType(), mtWarning);
    EXPECT_EQ(form.MessageDialog->Buttons(), TMsgDlgButtons{});
}

// Made first, the box is there even when loading the settings fails.
TEST_F(MainWindowDialog, MessageDialogSurvivesAFailedStartUp) {
    WriteSettings(prefix_, "Windows Registry Editor Version 5.00\r\n\r\n"
                           "[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n\"DownLoadDir\"=dword:00000001\r\n");
    TSDIAppForm& form = SetUpProgram(app_);
    EXPECT_EQ(form.Memo1->Lines(), (std::vector<UString>{u"", u"Invalid data type for 'DownLoadDir'"}));
    EXPECT_NE(form.MessageDialog, nullptr);
}

}  // namespace
