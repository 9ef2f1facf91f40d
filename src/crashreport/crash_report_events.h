#pragma once
// The component through which a program hears of every exception the reporter takes over: its
// OnExceptionNotify handlers are called, in the order the components were made, before the
// report is written and sent.
#include <functional>

#include "crash_exception_info.h"
#include "ui/component.h"

// AHandle cleared: the reporter stops after the handlers. ACallNextHandler cleared: the handlers
// after this one are not called.
using TCrashExceptionNotifyEvent =
    std::function<void(const TCrashExceptionInfo& AExceptionInfo, bool& AHandle, bool& ACallNextHandler)>;

class TCrashReportEvents : public ui::TComponent {
public:
    // The first one made puts the reporter in charge of the application's escaped exceptions.
    explicit TCrashReportEvents(ui::TComponent* owner, UString name = {});
    ~TCrashReportEvents() override;

    TCrashExceptionNotifyEvent OnExceptionNotify;
};
