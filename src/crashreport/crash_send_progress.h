#pragma once
// Runs the sending of a report on a worker thread while the user-interface thread shows a small
// progress window and handles nothing else.
#include <functional>

#include "base/ustring.h"
#include "ui/form.h"
#include "ui/stdctrls.h"

// The small window shown while a report goes out.
class TCrashSendProgress : public ui::TForm {
public:
    TCrashSendProgress(ui::TComponent* owner, UStringView applicationName);
    ui::TLabel* StatusLabel;
};

// Runs work on a worker thread and waits for it, showing the progress window when showWindow is
// set. What work raises is raised again here, on the calling thread.
void RunWithSendProgress(const std::function<void()>& work, bool showWindow, UStringView applicationName);
