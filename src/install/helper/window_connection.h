#pragma once
// The helper's end of the channel to the window: connected at its start, stopped when the helper's
// time runs out (so no read waits past it), and given the helper's reply before it ends.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "install/helper/helper_time.h"
#include "install/install_wire.h"
#include "platform/helper_channel.h"

class WindowConnection {
public:
    // Raises platform::EHelperChannelError when the window cannot be reached by the deadline.
    WindowConnection(UStringView channelName, HelperDeadline deadline);
    ~WindowConnection();
    WindowConnection(const WindowConnection&) = delete;
    WindowConnection& operator=(const WindowConnection&) = delete;

    // The text of the signature file, then the file it is for.
    std::string ReadHead();
    platform::HandedFile ReceiveFile();
    // Tells the window how the work ended; a window that no longer listens is not waited for.
    void Reply(const ::Reply& reply);

private:
    void StopAt(HelperDeadline deadline);

    platform::HelperChannel channel_;
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ending_ = false;
    std::thread watchdog_;
};
