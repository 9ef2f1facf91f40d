#pragma once
// The about box: the updater's name and build string, the publisher's notices, the link to the
// publisher's download page and three clickable logos. Made once at start-up, hidden, and shown
// modally by the About command.
#include <vector>

#include "base/ustring.h"
#include "ui/extctrls.h"
#include "ui/form.h"
#include "ui/stdctrls.h"

class TAboutBox : public ui::TForm {
public:
    TAboutBox(ui::TComponent* owner, UString name = u"AboutBox");
    ~TAboutBox() override;

    ui::TPanel* MainPanel;
    ui::TImage* Image1;
    ui::TImage* Image3;
    ui::TImage* Image7;
    ui::TImage* Image8;
    ui::TStaticText* StaticText2;
    ui::TLabel* Version;
    ui::TStaticText* VersionNumber;
    ui::TLabel* CopyRightLabel;
    ui::TStaticText* StaticText1;
    ui::TStaticText* InternetLinkLabel;
    ui::TLabel* Label1;
    ui::TImage* Image4;
    ui::TImage* Image5;
    ui::TImage* Image6;
    ui::TButton* OKButton;

    // The link's colours, 0x00BBGGRR, for the life of the process: resting, under the mouse, and
    // the one the resting colour takes after any click.
    ui::TColor LinkColor = 0;
    ui::TColor LinkHoverColor = 0;
    ui::TColor LinkVisitedColor = 0;

    // Puts the third key's value from the program's own version data into VersionNumber; a
    // program without version data says so in a message box.
    void GetVersionInformation(const std::vector<UString>& keys);

private:
    void CreateControls();
    void ConnectHandlers();

    void FormCreate();
    void FormMouseMove();
    void InternetLinkLabelMouseMove();
    void Image5MouseMove();
    void InternetLinkLabelClick();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    // Opens the address in the browser; the link then shows the visited colour.
    void OpenLink(UStringView address);
};

// "red, green, blue" as a colour: the text before the first comma, untrimmed, is red; the rest,
// trimmed, splits again at its first comma into green and (trimmed) blue. Each component keeps its
// low 8 bits. A component that is no integer raises EConvertError.
ui::TColor RGBTextToColor(UStringView text);

// The one about box, made by the program's setup; null before and after.
extern TAboutBox* AboutBox;
