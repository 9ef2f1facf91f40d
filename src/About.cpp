// The about box: its creation, the link colours and the clicks that open web pages.
#include "About.h"

#include "VersionInfo.h"
#include "base/strutils.h"
#include "platform/module.h"
#include "platform/reg_ini_file.h"
#include "platform/shell.h"
#include "platform/version_info.h"
#include "ui/application.h"
#include "ui/message_box.h"

using namespace ui;

TAboutBox* AboutBox = nullptr;

namespace {

constexpr UStringView kBrowserSettings = u"\\Software\\Microsoft\\Internet Explorer\\Settings";
// The publisher's document-download category, newest publication first.
constexpr UStringView kDownloadQuery =
    u"/index.php?option=com_docman&Itemid=39&task=view_category&catid=15&order=dmdate_published&ascdesc=DESC";
constexpr UStringView kPublisherSite = u"http://www.vorl.example";
constexpr UStringView kIBObjectsSite = u"http://www.ibobjects.example";
constexpr UStringView kFirebirdSite = u"http://www.firebird.example";

}  // namespace

namespace {

// The text before the first comma, and what follows it without its surrounding blanks. Without a
// comma the part before it is empty, and so not a number.
std::pair<UString, UString> SplitAtComma(UStringView text) {
    const size_t comma = text.find(u',');
    if (comma == UStringView::npos) return {UString(), UString(text)};
    return {UString(text.substr(0, comma)), Trim(text.substr(comma + 1))};
}

}  // namespace

TColor RGBTextToColor(UStringView text) {
    const auto [redText, afterRed] = SplitAtComma(text);
    const auto red = static_cast<std::uint8_t>(StrToInt(redText));  // converted in order: the first
    const auto [greenText, blueText] = SplitAtComma(afterRed);        // bad component is the one named
    const auto green = static_cast<std::uint8_t>(StrToInt(greenText));
    const auto blue = static_cast<std::uint8_t>(StrToInt(blueText));
    return RGB(red, green, blue);
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

// Each step may fail on what the registry holds; the colours not read by then stay 0.
void TAboutBox::FormCreate() {
    LinkColor = InternetLinkLabel->Font().Color;
    {
        const TRegIniFile ini(u"");
        LinkVisitedColor = RGBTextToColor(ini.ReadString(kBrowserSettings, u"Anchor Color Visited", u"0, 0, 255"));
        LinkHoverColor = RGBTextToColor(ini.ReadString(kBrowserSettings, u"Anchor Color", u"128, 0, 128"));
    }
    GetVersionInformation(kVersionKeys);
}

void TAboutBox::GetVersionInformation(const std::vector<UString>& keys) {
    const UString program = platform::ModuleFileName();
    if (platform::GetFileVersionInfoSize(program) == 0) return ShowMessage(u"No version data saved in exe file.");
    if (const std::optional<UString> value = FindVersionValue(keys, program)) VersionNumber->SetText(*value);
}

void TAboutBox::FormMouseMove() { InternetLinkLabel->SetFontColor(LinkColor); }

void TAboutBox::InternetLinkLabelMouseMove() { InternetLinkLabel->SetFontColor(LinkHoverColor); }

// Nothing sets the cursor back: from here on it is the hand over every window of the program.
void TAboutBox::Image5MouseMove() { Application().SetCursor(TCursor::HandPoint); }

void TAboutBox::OpenLink(UStringView address) {
    platform::ShellExecute(Handle(), u"open", address, u"", u"", platform::SW_SHOWNORMAL);
    LinkColor = LinkVisitedColor;
    FormMouseMove();
}

void TAboutBox::InternetLinkLabelClick() { OpenLink(InternetLinkLabel->Text() + UString(kDownloadQuery)); }

void TAboutBox::Image4Click() { OpenLink(kPublisherSite); }

void TAboutBox::Image5Click() { OpenLink(kIBObjectsSite); }

void TAboutBox::Image6Click() { OpenLink(kFirebirdSite); }

void TAboutBox::ConnectHandlers() {
    OnMouseMove = [this] { FormMouseMove(); };
    MainPanel->OnMouseMove = [this] { FormMouseMove(); };
    CopyRightLabel->OnMouseMove = [this] { FormMouseMove(); };
    InternetLinkLabel->OnMouseMove = [this] { InternetLinkLabelMouseMove(); };
    for (TImage* logo : {Image4, Image5, Image6}) logo->OnMouseMove = [this] { Image5MouseMove(); };
    InternetLinkLabel->OnClick = [this] { InternetLinkLabelClick(); };
    Image4->OnClick = [this] { Image4Click(); };
    Image5->OnClick = [this] { Image5Click(); };
    Image6->OnClick = [this] { Image6Click(); };
    OnCreate = [this] { FormCreate(); };
}

TAboutBox::TAboutBox(TComponent* owner, UString name) : TForm(owner, std::move(name)) {
    CreateControls();
    ConnectHandlers();
}
