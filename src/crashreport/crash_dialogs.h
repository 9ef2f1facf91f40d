#pragma once
// The dialogs the reporter can show the user before a report goes out, chosen by class name.
#include <memory>

#include "base/ustring.h"

struct TCrashReport;

class TCrashDialog {
public:
    virtual ~TCrashDialog() = default;
    // Shows the report's failure; true when the user agrees that the report be sent.
    virtual bool Ask(const TCrashReport& report, UStringView reportPath) = 0;
};

// Shows nothing and agrees at once.
class TNullDialog : public TCrashDialog {
public:
    bool Ask(const TCrashReport&, UStringView) override { return true; }
};

// The classic error box: the program's name as title, the failure and where its report is.
class TMSClassicDialog : public TCrashDialog {
public:
    bool Ask(const TCrashReport& report, UStringView reportPath) override;
};

// The dialog of that class name; TNullDialog for a name that matches none, the empty text
// included.
std::unique_ptr<TCrashDialog> CreateCrashDialog(UStringView className);
