/*
 * Starts the work on a second thread and waits on the calling thread, through the progress window
 * or by polling the done flag every 5 ms. Afterwards it raises any exception the work threw.
 */
#include "crash_send_progress.h"

#include <atomic>
#include <exception>
#include <thread>

#include "ui/application.h"

TCrashSendProgress::TCrashSendProgress(ui::TComponent* owner, UStringView applicationName)
    : TForm(owner, u"CrashSendProgress") {
    SetText(UString(applicationName));
    BorderStyle = ui::TBorderStyle::Dialog;
    Position = ui::TPosition::ScreenCenter;
    SetClientSize(320, 64);
    StatusLabel = &Make<ui::TLabel>(this, u"StatusLabel");
    StatusLabel->SetText(u"Sending the error report, please wait...");
    StatusLabel->SetBounds(16, 24, StatusLabel->BoundsRect().Width, StatusLabel->BoundsRect().Height);
}

void RunWithSendProgress(const std::function<void()>& work, bool showWindow, UStringView applicationName) {
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            // Kept, not raised here, so that it surfaces on the caller's thread after the join.
            failure = std::current_exception();
        }
        done = true;
    });
    // The worker joins on every way out: nothing it uses may go while it runs.
    struct Joiner {
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable()) thread.join();
        }
    } joiner{worker};
    const auto finished = [&done] { return done.load(); };
    if (showWindow) {
        const ui::TScopedComponent window(ui::Application().Make<TCrashSendProgress>(applicationName));
        window->ShowWhileWaiting(finished);
    } else {
        while (!finished()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Joining before reading failure makes the worker's write visible here. The Joiner then finds
    // nothing left to join.
    worker.join();
    if (failure) std::rethrow_exception(failure);
}
