#include "SDIMAIN_components.h"

#include "vorlConst.h"

UString TSDIAppForm::ComponentRow::InstalledFile() const {
    return UString(InstallRoot) + UString(subFolder) + u"\\" + UString(downloadFile);
}

const std::array<TSDIAppForm::ComponentRow, 4>& InstalledComponents() {
    using F = TSDIAppForm;
    static const std::array<F::ComponentRow, 4> rows = {{
        {&F::Button1, &F::Label1, u"PLX application is installed", u"PLX not installed", &F::lblPLXVDate,
         u"PLX Build: ", u"PLXVersion.txt", u"plx.exe", u"plx", u"PLX Update available", u"PLX Update complete"},
        {&F::Button4, nullptr, {}, {}, &F::lblPLXdllVDate, u"DLL Build: ", u"DLLVersion.txt", u"plxdll.dll", u"plx",
         u"Reports Update available", u"Reports Update complete"},
        {&F::Button2, &F::Label2, u"TKR application is installed", u"TKR not installed", &F::lblTKRVDate,
         u"TKR Build: ", u"TKRVersion.txt", u"tkr.exe", u"tkr", u"TKR Update available", u"TKR Update complete"},
        // The DV application lives in the TKR folder.
        {&F::Button3, &F::Label3, u"DV application is installed", u"DV not installed", &F::lblDVVDate,
         u"DV Build: ", u"DVVersion.txt", u"dv.exe", u"tkr", u"DV Update available", u"DV Update complete"},
    }};
    return rows;
}
