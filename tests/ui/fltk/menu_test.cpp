// The menu bar: what it holds, what choosing does, and the hints of what is highlighted.
#include <string>
#include <vector>

#include "ui/fltk/form_peer.h"
#include "ui/fltk/menu_bar.h"
#include "ui/fltk/real_window_fixture.h"
#include "ui/fltk/x_input.h"
// After the framework's headers: FLTK's drawing header brings Xlib's macros (None, Bool).
#include <FL/Fl_Menu_Item.H>

using namespace ui;

namespace vorl_test {
namespace {

// The fixture reads what the FLTK menu bar of the form's peer actually holds.
class MenuTest : public RealWindowTest {
protected:
    std::vector<std::string> Labels() {
        std::vector<std::string> labels;
        ui::fltk::MenuBar* bar = dynamic_cast<ui::fltk::FormPeer*>(form_.Peer())->Menu();
        // The item array holds the terminators that close each submenu and the list. They have
        // null labels and are skipped.
        for (int i = 0; i < bar->size(); ++i)
            if (const char* text = bar->menu()[i].label()) labels.push_back(text);
        return labels;
    }
};

TEST_F(MenuTest, HiddenItemsAreLeftOutUntilShown) {
    Show();
    // The invisible item has no entry in the widget's array at all.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&File", "&Open", "E&xit"}));
    form_.hiddenItem->SetVisible(true);
    EXPECT_EQ(Labels(), (std::vector<std::string>{"&File", "&Open", "Hidden command", "E&xit"}));
}

TEST_F(MenuTest, TheAccessKeyOpensTheMenuAndEnterChoosesTheItem) {
    Show();
    // With Open and Exit shown, two Downs reach Exit and one Down reaches Open.
    Keys({"alt+f", "Down", "Down", "Return"});
    EXPECT_EQ(form_.exited, 1);
    Keys({"alt+f", "Down", "Return"});
    EXPECT_EQ(form_.opened, 1);  // through the item's action
}

TEST_F(MenuTest, TheHighlightedMenuAndItemShowTheirHintsUntilTheMenuCloses) {
    std::vector<UString> hints;
    Application().AddHintListener(this, [&](const UString& hint) { hints.push_back(hint); });
    Show();
    Keys({"alt+f", "Down", "Down", "Escape"});
    Application().RemoveHintListener(this);
    std::vector<UString> highlighted;
    for (const UString& hint : hints)
        if (!hint.empty() && (highlighted.empty() || highlighted.back() != hint)) highlighted.push_back(hint);
    EXPECT_EQ(highlighted, (std::vector<UString>{u"File commands", u"Open|Open a file", u"Exit|Leave the program"}));
    EXPECT_EQ(Application().Hint(), u"");
    // Closing the menu clears the hint and the status bar.
    EXPECT_EQ(form_.status->Text(), u"");
}

}  // namespace
}  // namespace vorl_test
