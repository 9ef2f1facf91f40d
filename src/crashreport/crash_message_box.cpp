#include "crash_message_box.h"

#include "abcDialog.h"

void ShowErrorBox(UStringView caption, const std::vector<UString>& lines) {
    TabcMessageDialog box(nullptr);
    box.SetCaption(UString(caption));
    box.ButtonCaptions().Clear();
    box.ButtonCaptions().Add(u"OK");
    box.SetButtons(TMsgDlgButtons{mbOK});
    box.SetDlgType(mtError);
    box.Message().Clear();
    for (const UString& line : lines) box.Message().Add(line);
    box.Execute();
}
