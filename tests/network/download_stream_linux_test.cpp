// Downloads where only Linux can put them: a read-only file as an ordinary user when the tests run
// as root, a second file system, and a limit on file size standing in for a full disk.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "network/download_stream_support.h"
#include "network/save_download.h"
#include "peers/scripted_server.h"
#include "support/program_run.h"

namespace fs = std::filesystem;

namespace {

// A read-only file in a writable folder could be renamed over, but not written: the save fails
// as the write would. Root writes anything, so the check runs as an ordinary user.
TEST_F(SaveDownloadTo, AReadOnlyFileIsNotReplacedEvenWhereARenameWould) {
    const auto attempt = [this]() -> std::string {
        fs::create_directories(Folder());
        WriteWholeFile(Folder() / "plx.exe", "read-only");
        fs::permissions(Folder() / "plx.exe", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        TDownloadStream stream(kLimit);
        stream.Write(Bytes(RandomBytes(kLimit * 3)));
        try {
            SaveDownload(stream, u"D:\\dl\\plx.exe");
        } catch (const EFCreateError& e) {
            return e.what();
        }
        return "saved";
    };
    const std::string expected = "Cannot create file \"D:\\dl\\plx.exe\". Access is denied.";
    if (::geteuid() != 0) {
        EXPECT_EQ(attempt(), expected);
    } else {
        fs::permissions(prefix_.path(), fs::perms::all);
        const pid_t child = ::fork();
        if (child == 0) {
            const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
            ::_exit(!dropped ? 2 : attempt() == expected ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused as expected, 2: could not drop privileges";
    }
    EXPECT_TRUE(ReadWholeFile(Folder() / "plx.exe") == "read-only") << "the file was replaced";
}

// Another file system cannot take a rename: the body is copied there by the system.
TEST_F(SaveDownloadTo, AnotherFileSystemGetsACopy) {
    const fs::path shm = "/dev/shm";
    struct stat here {}, there {};
    if (::stat(prefix_.path().c_str(), &here) != 0 || ::stat(shm.c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    const fs::path target = shm / ("vorl-save-" + std::to_string(::getpid()) + ".exe");
    const std::string data = RandomBytes(kLimit * 3);
    TDownloadStream stream(kLimit);
    stream.Write(Bytes(data));
    SaveDownload(stream, FromUtf8(target.string()));
    const bool same = ReadWholeFile(target) == data;
    fs::remove(target);
    EXPECT_TRUE(same);
    EXPECT_TRUE(Leftovers().empty());
}

// A body without a length is bounded only by the disk: when the file cannot grow, the download
// fails with the system's words and leaves nothing. A limit on file size stands in for a full
// disk here, set in vorlnet's own process.
TEST_F(DownloadStream, ABodyWithoutALengthStopsWhereTheDiskDoes) {
    ScriptedServer endless(ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" +
                                                         std::string(12 * 1024 * 1024, 'x')));
    const fs::path target = prefix_.path() / "endless.exe";
    ProgramOptions fullDisk;
    fullDisk.fileSizeLimit = 8 * 1024 * 1024;
    const ProgramRun run = RunProgram(VORL_VORLNET_PATH, {"get", ToUtf8(endless.Url("/endless")), "-o", target.string()},
                                      prefix_.path(), fullDisk);
    EXPECT_EQ(run.exitCode, 1) << "-1: ended by a signal";
    const std::string& message = run.err;
    EXPECT_TRUE(message.starts_with("Cannot write file \"") && message.ends_with("\". File too large.\n")) << message;
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_FALSE(fs::exists(target));
}

}  // namespace
