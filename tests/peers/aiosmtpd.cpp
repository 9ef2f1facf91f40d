#include "peers/aiosmtpd.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

AiosmtpdPeer::AiosmtpdPeer() {
    if (server_.Shared()) {
        while (fs::exists(MailFile(mailsBefore_ + 1, ".env"))) ++mailsBefore_;
        return;
    }
    server_.Launch();
}

fs::path AiosmtpdPeer::MailFile(int number, const char* kind) const {
    char name[16];
    std::snprintf(name, sizeof name, "%03d", number);
    return server_.Folder() / "mail" / (name + std::string(kind));
}

std::vector<AiosmtpdPeer::Mail> AiosmtpdPeer::Mails(size_t due) const {
    std::vector<Mail> mails;
    for (int waited = 0;; waited += 50) {
        mails.clear();
        for (int n = mailsBefore_ + 1; fs::exists(MailFile(n, ".eml")); ++n)
            mails.push_back({ReadWholeFile(MailFile(n, ".env")), ReadWholeFile(MailFile(n, ".eml"))});
        if (mails.size() >= due || waited >= 5000) return mails;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}
