// Downloads of any size: the body in memory or in a temporary file, saved to its place, and no
// temporary file left after any way a download ends.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "network/download_stream_support.h"
#include "network/http_test_support.h"
#include "network/net_http.h"
#include "network/save_download.h"
#include "peers/nginx.h"
#include "peers/scripted_server.h"
#include "platform/paths.h"
#include "platform/temp_files.h"
#include "support/file_marks.h"
#include "support/program_run.h"
#include "support/temp_prefix.h"
#include "support/under_wine.h"

namespace fs = std::filesystem;

namespace {

TEST_F(DownloadStream, EveryWayOfWritingKeepsTheBytesOnEitherSideOfTheLimit) {
    enum class Way { Pieces, KnownLength, DrainedThenKnownLength };
    struct Case { const char* name; Way way; std::size_t size; };
    const Case cases[] = {
        {"pieces, below the limit", Way::Pieces, kLimit - 1},
        {"pieces, at the limit", Way::Pieces, kLimit},
        {"pieces, one past the limit", Way::Pieces, kLimit + 1},
        {"pieces, over several stages", Way::Pieces, 3 * TDownloadStream::kStageSize + 12345},
        {"known length, below the limit", Way::KnownLength, kLimit},
        {"known length, over several stages", Way::KnownLength, 3 * TDownloadStream::kStageSize + 777},
        {"drained, then known length", Way::DrainedThenKnownLength, 2 * TDownloadStream::kStageSize + 5},
    };
    for (const Case& c : cases) {
        const std::string data = RandomBytes(c.size);
        TDownloadStream stream(kLimit);
        std::size_t at = 0;
        if (c.way == Way::Pieces) {
            for (; at < data.size(); at += 7000) stream.Write(Bytes(std::string_view(data).substr(at, 7000)));
        } else {
            if (c.way == Way::DrainedThenKnownLength) stream.Write(Bytes(std::string_view(data).substr(0, 5000)));
            stream.SetSize(static_cast<std::int64_t>(data.size()));
            Receive(stream, data, data.size());
        }
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(c.size)) << c.name;
        EXPECT_EQ(stream.Size(), static_cast<std::int64_t>(c.size)) << c.name;
        EXPECT_EQ(stream.Spilled(), static_cast<std::int64_t>(c.size) > kLimit) << c.name;
        EXPECT_TRUE(ReadAll(stream) == data) << c.name;
    }
    EXPECT_TRUE(Leftovers().empty());
}

// A body announced long and cut short: the stream ends after the bytes that came, as the
// connection layer leaves it, and the never-received rest does not come back as zeros.
TEST_F(DownloadStream, CutBackAfterAShortBodyHoldsOnlyWhatCame) {
    const std::string data = RandomBytes(3 * TDownloadStream::kStageSize);
    TDownloadStream stream(kLimit);
    stream.SetSize(static_cast<std::int64_t>(data.size()));
    const std::size_t came = TDownloadStream::kStageSize + TDownloadStream::kStageSize / 2 + 3;
    Receive(stream, data, came);
    stream.SetSize(static_cast<std::int64_t>(came));
    EXPECT_TRUE(ReadAll(stream) == data.substr(0, came));
    stream.SetSize(static_cast<std::int64_t>(came) + 4);
    EXPECT_TRUE(ReadAll(stream) == data.substr(0, came) + std::string(4, '\0'));
}

TEST_F(DownloadStream, ClearingDeletesTheTemporaryFile) {
    TDownloadStream stream(kLimit);
    stream.Write(Bytes(RandomBytes(kLimit * 2)));
    ASSERT_EQ(Leftovers().size(), 1u);
    stream.Clear();
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_FALSE(stream.Spilled());
}

// Both kinds of body end as the same file, with nothing left in the temporary folder and the
// stream emptied, whether the file was new or replaced a longer one. The save is a write into the
// target however the body was held: a replaced file keeps what a write keeps (its unusual mode
// here; on Windows the attributes a write leaves, none of the temporary file's).
TEST_F(SaveDownloadTo, AFileWithTheWholeBodyWhereverTheBodyWas) {
    struct Case { std::string name; std::optional<fs::perms> replacedMode; };  // none: a new file
    const Case cases[] = {{"new", std::nullopt}, {"replacing mode 0640", fs::perms(0640)}, {"replacing mode 0755", fs::perms(0755)}};
    for (const Case& c : cases) {
        std::optional<std::uint32_t> written;  // the marks the plain write of a body in memory left
        for (const std::size_t size : {std::size_t{10}, static_cast<std::size_t>(kLimit) * 3}) {
            const std::string row = c.name + (static_cast<std::int64_t>(size) > kLimit ? ", spilled" : ", in memory");
            const std::string data = RandomBytes(size, static_cast<unsigned>(size));
            const fs::path target = Folder() / "plx.exe";
            fs::create_directories(Folder());
            fs::remove(target);
            if (c.replacedMode) {
                WriteWholeFile(target, RandomBytes(size * 2, 1));
                fs::permissions(target, *c.replacedMode);
            }
            TDownloadStream stream(kLimit);
            stream.Write(Bytes(data));
            SaveDownload(stream, Target());
            EXPECT_TRUE(ReadWholeFile(target) == data) << row;
            EXPECT_EQ((fs::status(target).permissions() & fs::perms::owner_write), fs::perms::owner_write) << row;
            if (!written) written = FileMarks(target);
            EXPECT_EQ(FileMarks(target), *written) << row << ": not what a write into the file leaves";
#ifndef _WIN32
            if (c.replacedMode) {
                EXPECT_EQ(FileMarks(target), static_cast<std::uint32_t>(*c.replacedMode)) << row;
            }
#endif
            EXPECT_EQ(stream.Size(), 0) << row;
            EXPECT_TRUE(Leftovers().empty()) << row;
        }
    }
}

// The save is a write whatever way it is done: a missing folder fails as a write does, and
// nothing is left behind by the attempt.
TEST_F(SaveDownloadTo, AMissingFolderFailsAsAWriteDoes) {
    for (const std::size_t size : {std::size_t{10}, static_cast<std::size_t>(kLimit) * 3}) {
        TDownloadStream stream(kLimit);
        stream.Write(Bytes(RandomBytes(size)));
        try {
            SaveDownload(stream, prefix_.WindowsPath('d', u"missing\\plx.exe"));
            ADD_FAILURE() << "saved into a missing folder";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + ToUtf8(prefix_.WindowsPath('d', u"missing\\plx.exe")) +
                                                 "\". " + PathNotFoundText());
        }
        EXPECT_FALSE(fs::exists(prefix_.path() / "drive_d/missing"));
        EXPECT_TRUE(Leftovers().empty()) << size;
    }
}

// The stream under the real client: a body of known length from nginx, and one of unknown
// length that is read until the server closes. The client's bound on bodies without a length
// guards memory; a body that goes to the disk is not held to it.
TEST_F(DownloadStream, LargeBodiesFromTheNetworkArriveWhole) {
    NginxPeer nginx;
    const std::string known = RandomBytes(3 * TDownloadStream::kStageSize + 99, 1);
    nginx.Serve("big.exe", known);
    const std::string unknown = RandomBytes(2 * TDownloadStream::kStageSize + 7, 2);
    ScriptedServer closing(ScriptedServer::OnceThenClose("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + unknown));
    struct Case { std::u16string url; const std::string& body; };
    for (const Case& c : {Case{FromUtf8(nginx.Url("/big.exe")), known}, Case{closing.Url("/big.exe"), unknown}}) {
        TNetHTTP http;
        http.MaxBodyWithoutLength = kLimit;
        TDownloadStream stream(kLimit);
        http.Get(c.url, stream);
        EXPECT_TRUE(stream.Spilled());
        EXPECT_TRUE(ReadAll(stream) == c.body) << ToUtf8(c.url);
    }
    EXPECT_TRUE(Leftovers().empty());
}

// A download killed half way leaves its temporary file; the next start takes it away, and
// spares the files of processes still running.
TEST_F(DownloadStream, AKilledDownloadLeavesNothingAfterTheNextStart) {
    ScriptedServer stalling([](ScriptedConnection& connection) {
        connection.ReadRequest();
        connection.Send("HTTP/1.1 200 OK\r\nContent-Length: 8000000\r\n\r\n" + std::string(5000000, 'x'));
        connection.ReadRequest();  // until the client goes
    });
    StartedProgram vorlnet(VORL_VORLNET_PATH, {"get", ToUtf8(stalling.Url("/big.exe")), "-o", (prefix_.path() / "big.exe").string()},
                           prefix_.path());
    for (int i = 0; i < 500 && Leftovers().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(Leftovers().size(), 1u) << "vorlnet's temporary file is there while it runs";
    platform::RemoveStaleTempFolders();
    EXPECT_EQ(Leftovers().size(), 1u) << "a running process's file is kept";

    vorlnet.Kill();
    TDownloadStream own(kLimit);
    own.Write(Bytes(RandomBytes(kLimit * 2)));  // this process's own file, in use
    platform::RemoveStaleTempFolders();
    EXPECT_EQ(Leftovers().size(), 1u) << "only this process's own file is left";
    own.Clear();
    EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
