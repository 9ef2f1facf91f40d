#include "InstallHelper.h"

#include <atomic>
#include <memory>
#include <thread>

#include "base/command_line.h"
#include "base/format.h"
#include "install/machine_record.h"
#include "platform/files.h"
#include "platform/helper_channel.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "ui/application.h"
#include "ui/form.h"
#ifndef VORL_RELEASE
#include "platform/site.h"
#endif

namespace {

#ifdef _WIN32
constexpr UStringView kHelperName = u"vorl-install.exe";
#else
constexpr UStringView kHelperName = u"vorl-install";
#endif

UString Count(std::int64_t n, UStringView unit) {
    return FromUtf8(std::to_string(n)) + u" " + UString(unit) + (n == 1 ? u"" : u"s");
}

// "5 minutes", or in seconds where minutes would not be exact.
UString DurationText(std::chrono::milliseconds limit) {
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(limit).count();
    return seconds % 60 == 0 && seconds > 0 ? Count(seconds / 60, u"minute") : Count(seconds, u"second");
}

UString FolderOf(UStringView path) { return UString(path.substr(0, path.find_last_of(u"\\/") + 1)); }

UString HelperCandidate() {
#ifdef VORL_RELEASE
    // Only where the installer put the program, which only administrators write.
    return HelperInInstallFolder();
#else
    if (const auto named = platform::SiteOverride("VORL_INSTALL_HELPER")) return *named;
    const UString beside = FolderOf(platform::ModuleFileName()) + UString(kHelperName);
    return platform::FileExists(beside) ? beside : FromUtf8(VORL_BUILD_HELPER);
#endif
}

// Hands the payload to the helper on a thread of its own while the window waits, and reads its
// reply. Every wait of the thread ends once the channel is stopped.
class Handover {
public:
    Handover(platform::HelperChannel& channel, const HelperPayload& payload, std::uint32_t processId)
        : channel_(channel), thread_([this, &payload, processId] { Run(payload, processId); }) {}
    ~Handover() {
        channel_.Stop();
        thread_.join();
    }
    Handover(const Handover&) = delete;
    Handover& operator=(const Handover&) = delete;

    // The helper never connected, so nothing more will come of the channel.
    bool StillAccepting() const { return state_ == State::Accepting; }
    bool Done() const { return state_ == State::Done; }
    void Stop() { channel_.Stop(); }
    // Once Done.
    const std::optional<Reply>& Answer() const { return reply_; }

private:
    enum class State { Accepting, Connected, Done };

    void Run(const HelperPayload& payload, std::uint32_t processId) {
        try {
            channel_.AcceptFrom(processId);
            state_ = State::Connected;
            Send(payload);
            reply_ = ReadReply([this](std::span<std::byte> buffer) { return channel_.Read(buffer); });
        } catch (const Exception&) {
            // A helper that breaks off says how by its exit code. The window's own failures (its
            // download gone) end the connection, so the helper learns at once that nothing more
            // comes, and says so the same way.
            channel_.Close();
        }
        state_ = State::Done;
    }

    void Send(const HelperPayload& payload) {
        WriteRequestHead([this](std::span<const std::byte> bytes) { channel_.Write(bytes); }, payload.signatureFile);
        channel_.SendFile(payload.file);
    }

    platform::HelperChannel& channel_;
    std::atomic<State> state_{State::Accepting};
    std::optional<Reply> reply_;
    std::thread thread_;
};

}  // namespace

UString HelperInInstallFolder() {
    const auto folder = RecordedInstallFolder();
    return folder ? *folder + u"\\" + UString(kHelperName) : UString();
}

UString InstallHelperPath(UStringView consequence) {
    const UString path = HelperCandidate();
    if (path.empty())
        throw EInstallStepError(UString(consequence) + u": vorl Updater's install helper is not installed on this "
                                                       u"computer. Reinstall vorl Updater.");
    if (!platform::FileExists(path))
        throw EInstallStepError(Format(u"%s: the install helper \"%s\" is missing. Reinstall vorl Updater.",
                                       {consequence, platform::FullPathName(path)}));
    return path;
}

HelperRun RunInstallHelper(ui::TForm& owner, UStringView helperPath, HelperCommand command,
                           const HelperPayload* payload, std::chrono::milliseconds limit, UStringView unconfirmed) {
    std::optional<platform::HelperChannel> channel;
    if (payload) {
        channel.emplace(platform::HelperChannel::Listen());
        command.channel = channel->Name();
    }
    const auto parameters = JoinCommandLine(HelperArguments(command));
    if (!parameters) throw EInstallStepError(UString(unconfirmed) + u" cannot be asked of the install helper: its "
                                                                     u"command would hold a NUL character.");
    // The prompt may take the screen before the wait paints anything: the log is shown first.
    owner.Repaint();
    platform::ShellProcess helper = platform::RunElevated(owner.Handle(), helperPath, *parameters, platform::SW_HIDE);
    std::optional<Handover> handover;
    if (payload) handover.emplace(*channel, *payload, helper.Id());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    ui::Application().Widgets().PaintWhileWaiting([&] {
        if (std::chrono::steady_clock::now() >= deadline) return true;
        if (!helper.Ended()) return false;
        if (!handover) return true;
        if (handover->StillAccepting()) handover->Stop();
        return handover->Done();
    });
    const auto exitCode = helper.ExitCode();
    if (!exitCode)
        throw EInstallStepError(Format(u"The install helper \"%s\" has not finished after %s: %s is not confirmed.",
                                       {platform::FullPathName(helperPath), DurationText(limit), unconfirmed}));
    return {*exitCode, handover && handover->Done() ? handover->Answer() : std::nullopt};
}
