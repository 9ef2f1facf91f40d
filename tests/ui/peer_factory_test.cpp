// How controls get their backend's peers: the kind of peer each kind of control asks for, parents
// first, and the whole state shown once, visibility last.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/dialog_fixture.h"
#include "ui/buttons.h"
#include "ui/comctrls.h"
#include "ui/extctrls.h"
#include "ui/peer_factory.h"
#include "ui/stdctrls.h"

using namespace ui;

namespace {

class RecordingPeer : public ControlPeer {
public:
    explicit RecordingPeer(std::vector<Change>& changes) : changes_(changes) {}
    void Changed(Change what) override { changes_.push_back(what); }

private:
    std::vector<Change>& changes_;
};

// Writes down which of its methods made a peer for which control, and what each peer was told.
class RecordingFactory : public PeerFactory {
public:
    std::vector<std::string> made;
    std::map<std::string, std::vector<Change>> changes;

    std::unique_ptr<ControlPeer> Form(TForm& form) override { return Make("Form", form); }
    std::unique_ptr<ControlPeer> Label(TLabel& label) override { return Make("Label", label); }
    std::unique_ptr<ControlPeer> Edit(TEdit& edit) override { return Make("Edit", edit); }
    std::unique_ptr<ControlPeer> Memo(TMemo& memo) override { return Make("Memo", memo); }
    std::unique_ptr<ControlPeer> Button(TButton& button) override { return Make("Button", button); }
    std::unique_ptr<ControlPeer> BitBtn(TBitBtn& button) override { return Make("BitBtn", button); }
    std::unique_ptr<ControlPeer> ComboBox(TComboBox& combo) override { return Make("ComboBox", combo); }
    std::unique_ptr<ControlPeer> Panel(TPanel& panel) override { return Make("Panel", panel); }
    std::unique_ptr<ControlPeer> Image(TImage& image) override { return Make("Image", image); }
    std::unique_ptr<ControlPeer> ProgressBar(TProgressBar& bar) override { return Make("ProgressBar", bar); }
    std::unique_ptr<ControlPeer> StatusBar(TStatusBar& bar) override { return Make("StatusBar", bar); }

private:
    std::unique_ptr<ControlPeer> Make(const char* method, TControl& control) {
        const std::string name = ToUtf8(control.Name());
        made.push_back(std::string(method) + " " + name);
        return std::make_unique<RecordingPeer>(changes[name]);
    }
};

class Peers : public DialogFixture {
protected:
    TForm& form_ = app_->CreateForm<TForm>(u"Window");
    RecordingFactory factory_;
};

// The most special kind wins whatever the order of the kinds: a memo is an edit box, a button of
// a standard kind a push button, a static text a label. A control of no kind the backends know
// gets no peer, and the controls it holds get theirs all the same.
TEST_F(Peers, EachKindOfControlGetsItsOwnKindOfPeerParentsFirst) {
    TPanel& panel = form_.Make<TPanel>(&form_, u"Panel");
    form_.Make<TStaticText>(&panel, u"Static");
    form_.Make<TBitBtn>(&panel, u"Close");
    form_.Make<TMemo>(&form_, u"Memo");
    form_.Make<TEdit>(&form_, u"Edit");
    form_.Make<TButton>(&form_, u"OK");
    form_.Make<TLabel>(&form_, u"Caption");
    form_.Make<TComboBox>(&form_, u"Combo");
    form_.Make<TImage>(&form_, u"Logo");
    form_.Make<TProgressBar>(&form_, u"Progress");
    form_.Make<TStatusBar>(&form_, u"Status");
    TWinControl& bare = form_.Make<TWinControl>(&form_, u"Bare");
    form_.Make<TLabel>(&bare, u"InBare");

    EnsurePeers(form_, factory_);

    EXPECT_EQ(factory_.made, (std::vector<std::string>{
                                 "Form Window", "Panel Panel", "Label Static", "BitBtn Close", "Memo Memo", "Edit Edit",
                                 "Button OK", "Label Caption", "ComboBox Combo", "Image Logo", "ProgressBar Progress",
                                 "StatusBar Status", "Label InBare"}));
    EXPECT_EQ(bare.Peer(), nullptr);
}

TEST_F(Peers, ANewPeerIsShownTheWholeStateVisibilityLast) {
    form_.Make<TEdit>(&form_, u"Edit");
    EnsurePeers(form_, factory_);
    EXPECT_EQ(factory_.changes["Edit"],
              (std::vector<Change>{Change::Bounds, Change::Enabled, Change::Font, Change::Text, Change::Lines,
                                   Change::Position, Change::Items, Change::Selection, Change::Picture, Change::Hint,
                                   Change::Visible}));
}

// A window shown again keeps its peers; only a control made since gets one, and is shown its state.
TEST_F(Peers, OnlyControlsWithoutAPeerGetOne) {
    TEdit& edit = form_.Make<TEdit>(&form_, u"Edit");
    EnsurePeers(form_, factory_);
    ControlPeer* first = edit.Peer();
    const size_t told = factory_.changes["Edit"].size();
    form_.Make<TLabel>(&form_, u"Late");

    EnsurePeers(form_, factory_);

    EXPECT_EQ(factory_.made, (std::vector<std::string>{"Form Window", "Edit Edit", "Label Late"}));
    EXPECT_EQ(edit.Peer(), first);
    EXPECT_EQ(factory_.changes["Edit"].size(), told) << "a peer in place is not told its state again";
    ASSERT_FALSE(factory_.changes["Late"].empty());
    EXPECT_EQ(factory_.changes["Late"].back(), Change::Visible);
}

}  // namespace
