// The about box as designed: names, places, fonts, colours, texts and tooltips.
#include "About.h"

using namespace ui;

namespace {

// Makes the image with owner as its owner and parent as the control it sits in, then places it,
// sets transparency and loads the named picture. It returns a pointer, not the reference, so the
// result can go straight into the form's pointer fields.
TImage* PlaceImage(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView picture,
                   bool transparent) {
    TImage& image = owner.Make<TImage>(parent, std::move(name));
    image.SetBoundsRect(bounds);
    image.Transparent = transparent;
    image.SetPicture(picture);
    return &image;
}

// A clickable logo, with its tooltip.
TImage* PlaceLink(TComponent& owner, TWinControl* parent, UString name, TRect bounds, UStringView picture,
                  UStringView hint) {
    // Logos are never transparent. The hint shows only because each image's ShowHint is switched
    // on here.
    TImage* image = PlaceImage(owner, parent, std::move(name), bounds, picture, false);
    image->SetHint(hint);
    image->SetShowHint(true);
    return image;
}

// Labels and static texts size themselves to their text from the designed corner.
template <class T>
T* PlaceText(TComponent& owner, TWinControl* parent, UString name, int left, int top, UStringView text) {
    // The control belongs to owner like every other one, so the caller keeps only a pointer into
    // it.
    T& control = owner.Make<T>(parent, std::move(name));
    control.SetBounds(left, top, 0, 0);
    control.SetText(text);
    return &control;
}

}  // namespace

// The constructor calls this before ConnectHandlers, so every field the handlers' lambdas read is
// already set. The form starts hidden; it appears only when shown modally.
void TAboutBox::CreateControls() {
    SetText(u"About vorl Updater");
    SetVisible(false);
    BorderStyle = TBorderStyle::ToolWindow;
    SetClientSize(352, 379);
    Position = TPosition::ScreenCenter;
    // Font() hands back a copy, so the new height takes effect only through SetFont.
    TFont font = Font();
    font.Height = 11;
    SetFont(font);

    // The panel is made first because every image and text below it takes MainPanel as its parent.
    MainPanel = &Make<TPanel>(this, u"MainPanel");
    MainPanel->SetBounds(7, 8, 337, 330);
    MainPanel->Color = clWhite;
    MainPanel->BevelInner = TBevelCut::bvRaised;
    MainPanel->BevelOuter = TBevelCut::bvLowered;

    // Four icons are stepped down and to the right: 12,12 then 31,23, 50,35 and 69,51. Only the
    // first is opaque.
    Image1 = PlaceImage(*this, MainPanel, u"Image1", {12, 12, 32, 32}, u"app_icon", false);
    Image3 = PlaceImage(*this, MainPanel, u"Image3", {31, 23, 32, 32}, u"dv_icon", true);
    Image7 = PlaceImage(*this, MainPanel, u"Image7", {50, 35, 32, 32}, u"tkr_logo", true);
    Image8 = PlaceImage(*this, MainPanel, u"Image8", {69, 51, 32, 32}, u"plx_logo", true);
    StaticText2 = PlaceText<TStaticText>(*this, MainPanel, u"StaticText2", 105, 12, u"Updater");
    StaticText2->SetBold(true);
    Version = PlaceText<TLabel>(*this, MainPanel, u"Version", 105, 32, u"Version XE5");
    // This "3.0.0" is only the designed text. At OnCreate, GetVersionInformation replaces it when
    // the program's version data has a value.
    VersionNumber = PlaceText<TStaticText>(*this, MainPanel, u"VersionNumber", 167, 32, u"3.0.0");
    CopyRightLabel = PlaceText<TLabel>(*this, MainPanel, u"CopyRightLabel", 12, 86,
                                       u"Copyright \u00A9 vorl Software. All rights reserved.");
    CopyRightLabel->SetBold(true);
    CopyRightLabel->SetFontColor(RGB(0, 0, 0));
    StaticText1 = PlaceText<TStaticText>(*this, MainPanel, u"StaticText1", 12, 102, u"Check software updates at");
    // The label's text is also the base of the address InternetLinkLabelClick opens, with the
    // download query appended. Editing this text moves the link.
    InternetLinkLabel = PlaceText<TStaticText>(*this, MainPanel, u"InternetLinkLabel", 149, 102, u"http://www.vorl.example");
    TFont link = InternetLinkLabel->Font();
    link.Underline = true;
    // Fuchsia is the resting colour: FormCreate copies it into LinkColor, and FormMouseMove
    // restores it.
    link.Color = clFuchsia;
    InternetLinkLabel->SetFont(link);
    // The label starts empty so that word wrap and the 312 width are in place before the long text
    // is set.
    Label1 = PlaceText<TLabel>(*this, MainPanel, u"Label1", 12, 128, {});
    Label1->SetWordWrap(true);
    Label1->SetBounds(12, 128, 312, 0);
    Label1->SetText(
        u"Warning: this program is protected by copyright law and international treaties. Unauthorised "
        u"copying or distribution of this program, or of any part of it, may result in civil and criminal "
        u"penalties.");

    // Their click handlers open the three sites. All three share Image5MouseMove for the hand
    // cursor.
    Image4 = PlaceLink(*this, MainPanel, u"Image4", {12, 212, 312, 59}, u"vorl_banner", u"click for vorl Website");
    Image5 = PlaceLink(*this, MainPanel, u"Image5", {12, 277, 120, 40}, u"ibobjects_logo",
                       u"click for IBObjects Website");
    Image6 = PlaceLink(*this, MainPanel, u"Image6", {204, 277, 120, 40}, u"firebird_logo",
                       u"click for Firebird Website");

    // Enter presses the OK button as the default, and it holds the first tab stop and the focus
    // when the box opens. Pressing it gives mrOk as the modal result.
    OKButton = &Make<TButton>(this, u"OKButton");
    OKButton->SetBounds(135, 347, 75, 25);
    OKButton->SetText(u"OK");
    OKButton->Default = true;
    OKButton->ModalResult = mrOk;
    OKButton->SetTabOrder(0);
    SetActiveControl(OKButton);
}
