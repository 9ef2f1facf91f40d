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

std::vector<UString> SplitLines(UStringView text) {
    std::vector<UString> lines;
    UString line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty() || lines.empty()) lines.push_back(line);
    return lines;
}
