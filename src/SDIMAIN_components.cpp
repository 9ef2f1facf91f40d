/*
 * Builds the four rows once, as a function-local static, and returns the same table on every call;
 * each row names form members by pointer, so it serves any form instance, and takes the component
 * file at its own index.
 */
#include "SDIMAIN_components.h"

const std::array<TSDIAppForm::ComponentRow, 4>& InstalledComponents() {
    using F = TSDIAppForm;
    // The second row has no presence label and empty found and missing texts, so ProbeComponents
    // leaves Label1 to the first row.
    static const std::array<F::ComponentRow, 4> rows = {{
        {&F::Button1, &F::Label1, u"PLX application is installed", u"PLX not installed", &F::lblPLXVDate,
         u"PLX Build: ", kComponentFiles[0], u"PLX Update available", u"PLX Update complete"},
        {&F::Button4, nullptr, {}, {}, &F::lblPLXdllVDate, u"DLL Build: ", kComponentFiles[1],
         u"Reports Update available", u"Reports Update complete"},
        {&F::Button2, &F::Label2, u"TKR application is installed", u"TKR not installed", &F::lblTKRVDate,
         u"TKR Build: ", kComponentFiles[2], u"TKR Update available", u"TKR Update complete"},
        {&F::Button3, &F::Label3, u"DV application is installed", u"DV not installed", &F::lblDVVDate,
         u"DV Build: ", kComponentFiles[3], u"DV Update available", u"DV Update complete"},
    }};
    return rows;
}
