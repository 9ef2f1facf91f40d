#include "peers/aiosmtpd.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

AiosmtpdPeer::AiosmtpdPeer() {
    const fs::path python = RequiredProgram("/usr/bin/python3", "python3");
    if (std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null") != 0)
        throw std::runtime_error("aiosmtpd is missing: install the Debian package python3-aiosmtpd");
    const fs::path script = fs::path(VORL_PEERS_DIR) / "smtp_sink.py";
    fs::create_directories(folder_.path() / "mail");
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = FreeLoopbackPort();
        process_.Start({python.string(), script.string(), std::to_string(port_), (folder_.path() / "mail").string(),
                        kUser, kPassword},
                       folder_.path() / "output.log");
        if (process_.WaitForPort(port_, 15000)) return;
        process_.Stop();
    }
    throw std::runtime_error("aiosmtpd did not start:\n" + ReadWholeFile(folder_.path() / "output.log"));
}

std::vector<AiosmtpdPeer::Mail> AiosmtpdPeer::Mails(size_t due) const {
    std::vector<Mail> mails;
    for (int waited = 0;; waited += 50) {
        mails.clear();
        for (int n = 1;; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d", n);
            const fs::path base = folder_.path() / "mail" / name;
            if (!fs::exists(base.string() + ".eml")) break;
            mails.push_back({ReadWholeFile(base.string() + ".env"), ReadWholeFile(base.string() + ".eml")});
        }
        if (mails.size() >= due || waited >= 5000) return mails;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
