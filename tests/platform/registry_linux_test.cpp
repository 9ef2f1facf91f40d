/*
 * Tests the registry calls on Linux, where each hive is a text file in the export format under the
 * prefix: hkcu.reg for the current user and hklm.reg for the machine, with a .lock file beside it.
 * The calls return Windows error codes and look up keys by path on each call. Hand-written files
 * in five encodings must read back exactly. Damaged files must raise an error naming file and line
 * and leave the file untouched. Forked children check permissions, size limits, killed writers and
 * concurrent processes, and the last part tests regfile Parse and Write on their own.
 */
#include "platform/registry.h"

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "base/codepage.h"
#include "base/exception.h"
#include "platform/regfile/reg_file.h"
#include "platform/regfile/reg_parse.h"
#include "platform/regfile/reg_write.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;
namespace regfile = platform::regfile;
using namespace platform::registry;

namespace {

// Each value is cut to its low byte, so Bytes({0x2A, 0, 0, 0x80}) gives those four bytes in that
// order. Data is built exactly as written, with no length or byte-order rule applied.
std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
    std::vector<std::byte> out;
    for (unsigned v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

// Each UTF-16 unit is written low byte first, and no NUL is added. For example, u"ab" gives 61 00
// 62 00, and a character outside the BMP gives its two surrogate units.
std::vector<std::byte> Utf16(UStringView text) {
    std::vector<std::byte> out;
    for (char16_t c : text) {
        out.push_back(static_cast<std::byte>(c & 0xFF));
        out.push_back(static_cast<std::byte>(c >> 8));
    }
    return out;
}

// REG_SZ data as the system stores it: UTF-16LE with its NUL.
std::vector<std::byte> Sz(UStringView text) { return Utf16(UString(text) + u'\0'); }

std::vector<std::byte> Filled(std::size_t size, unsigned fill) {
    return std::vector<std::byte>(size, static_cast<std::byte>(fill));
}

// Copies the raw bytes into a string without decoding them.
std::string AsString(const std::vector<std::byte>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Copies the raw bytes of the text into a vector without encoding anything.
std::vector<std::byte> AsBytes(std::string_view text) {
    const auto* begin = reinterpret_cast<const std::byte*>(text.data());
    return std::vector<std::byte>(begin, begin + text.size());
}

// What the registry editor writes: UTF-16LE after a byte-order mark.
std::string Utf16File(std::string_view utf8) { return "\xFF\xFE" + AsString(Utf16(FromUtf8(utf8))); }

// A \r goes before each \n, so bodies are written with bare \n. A body already written with \r\n
// would come out as \r\r\n.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The text after the byte-order mark of a UTF-16LE file.
UString DecodeUtf16File(const std::vector<std::byte>& bytes) {
    // EXPECT rather than ASSERT, so a missing mark is reported and decoding still starts at byte
    // 2.
    EXPECT_TRUE(bytes.size() >= 2 && bytes[0] == std::byte{0xFF} && bytes[1] == std::byte{0xFE});
    UString text;
    // The condition i + 1 < size stops before a lone trailing byte, which is dropped.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text +=
            static_cast<char16_t>(std::to_integer<unsigned>(bytes[i]) | std::to_integer<unsigned>(bytes[i + 1]) << 8);
    }
    return text;
}

// The names in a folder, to see that nothing was left behind.
std::set<std::string> FolderEntries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Runs call in a child process and gives its result, so that what prepare does to the process
// (its identity, its limits) stays there. An exception or a failed prepare gives -1.
long InChild(const std::function<bool()>& prepare, const std::function<long()>& call) {
    // The child never returns into the test: it always ends in _exit, which skips atexit handlers
    // and the framework's teardown in the child.
    const pid_t pid = fork();
    if (pid == 0) {
        long result = -1;
        try {
            if (prepare()) result = call();
        } catch (...) {
        }
        // An exit status holds 0 to 255, so 255 is reserved for failure. Results outside 0 to 254,
        // -1 included, leave as 255 and come back as -1. The error codes the tests expect fit
        // below that.
        _exit(result >= 0 && result < 255 ? static_cast<int>(result) : 255);
    }
    int status = 0;
    // A failed fork, a failed wait or a child ended by a signal also give -1.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

class RegistryTest : public PrefixTest {
protected:
    fs::path HiveFile() const { return prefix_.path() / "hkcu.reg"; }

    // The file decoded, to check what an export would show.
    std::string HiveText() const { return ToUtf8(DecodeUtf16File(AsBytes(ReadWholeFile(HiveFile())))); }

    // A null parent means the root of the current user's hive, since keys created this way land in
    // hkcu.reg.
    static KeyPtr Create(UStringView path) {
        KeyPtr key;
        EXPECT_EQ(CreateKey(nullptr, path, key), ERROR_SUCCESS) << ToUtf8(path);
        return key;
    }

    static void Set(const Key& key, UStringView name, std::uint32_t type, const std::vector<std::byte>& data) {
        EXPECT_EQ(SetValue(key, name, type, data), ERROR_SUCCESS) << ToUtf8(name);
    }

    struct Queried {
        long status;
        std::uint32_t type;
        std::vector<std::byte> data;
    };

    static Queried Query(const Key& key, UStringView name) {
        // The type starts at a value no case stores, so a call that leaves the type unwritten
        // shows up as a mismatch.
        Queried out{0, 0xDEAD, {}};
        out.status = QueryValue(key, name, &out.type, &out.data);
        return out;
    }

    // Only ERegistryException is caught, so any other exception fails the test. A call that throws
    // nothing yields a text that no expected prefix matches.
    static std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const ERegistryException& e) {
            return e.what();
        }
        return "(no ERegistryException)";
    }
};

// ---- keys and values through the calls ----

TEST_F(RegistryTest, ValuesOfEveryTypeComeBackByteForByte) {
    // Every case must come back byte for byte, including data no text form can hold. These are a
    // REG_SZ without its NUL or of odd length, inner NULs, a lone surrogate, a three-byte DWORD
    // and an unknown type. The empty name is the key's default value.
    struct Case {
        const char16_t* name;
        std::uint32_t type;
        std::vector<std::byte> data;
    };
    const std::vector<Case> cases = {
        {u"Plain", REG_SZ, Sz(u"C:\\Program Files\\\"vorl\" ü€𝄞")},
        {u"NoNul", REG_SZ, Utf16(u"abc")},
        {u"OddLength", REG_SZ, Bytes({0x61, 0x00, 0x62})},
        {u"InnerNul", REG_SZ, Sz(UString(u"a\0b", 3))},
        {u"TwoNuls", REG_SZ, Sz(UString(u"a\0", 2))},
        {u"LineBreak", REG_SZ, Sz(u"one\r\ntwo")},
        {u"LoneSurrogate", REG_SZ, Sz(UString(1, char16_t{0xD800}) + u"x")},
        {u"EmptySz", REG_SZ, {}},
        {u"Dword", REG_DWORD, Bytes({0x2A, 0x00, 0x00, 0x80})},
        {u"ShortDword", REG_DWORD, Bytes({0x01, 0x02, 0x03})},
        {u"Qword", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {u"LongBinary", REG_BINARY, Filled(300, 0xA5)},
        {u"EmptyBinary", REG_BINARY, {}},
        {u"Expand", REG_EXPAND_SZ, Sz(u"%TEMP%\\x")},
        {u"Multi", REG_MULTI_SZ, Utf16(UString(u"a\0b\0\0", 5))},
        {u"None", REG_NONE, {}},
        {u"OddType", 0x12345678, Bytes({0xFF})},
        {u"", REG_SZ, Sz(u"default")},
        {u"Quote\"And\\Slash", REG_SZ, Sz(u"q")},
    };
    // Values are set through one handle and read through a second handle opened by path.
    const KeyPtr key = Create(u"Software\\Vorl");
    for (const Case& c : cases) Set(*key, c.name, c.type, c.data);

    const KeyPtr reopened = [] {
        KeyPtr k;
        EXPECT_EQ(OpenKey(nullptr, u"Software\\Vorl", k), ERROR_SUCCESS);
        return k;
    }();
    ASSERT_TRUE(reopened);
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.name));
        const Queried got = Query(*reopened, c.name);
        EXPECT_EQ(got.status, ERROR_SUCCESS);
        EXPECT_EQ(got.type, c.type);
        EXPECT_EQ(got.data, c.data);
    }
}

// The file is compared whole. Each key above the created one gets its own empty section, and the
// default value is written as @. A DWORD gets eight hex digits, and quotes and backslashes in text
// are escaped. REG_SZ data without its closing NUL falls back to hex(1) so its bytes survive.
// Every section, the last one included, is followed by an empty line.
TEST_F(RegistryTest, FileReadsLikeAnExportWithEveryKeyAboveShown) {
    const KeyPtr key = Create(u"Software\\Vorl\\Updater");
    Set(*key, u"", REG_DWORD, Bytes({0x2A, 0, 0, 0}));
    Set(*key, u"Name", REG_SZ, Sz(u"say \"hi\" \\o/"));
    Set(*key, u"Raw", REG_SZ, Bytes({0x61}));

    EXPECT_EQ(ReadWholeFile(HiveFile()), Utf16File(WithCrLf("Windows Registry Editor Version 5.00\n"
                                                            "\n"
                                                            "[HKEY_CURRENT_USER\\Software]\n"
                                                            "\n"
                                                            "[HKEY_CURRENT_USER\\Software\\Vorl]\n"
                                                            "\n"
                                                            "[HKEY_CURRENT_USER\\Software\\Vorl\\Updater]\n"
                                                            "@=dword:0000002a\n"
                                                            "\"Name\"=\"say \\\"hi\\\" \\\\o/\"\n"
                                                            "\"Raw\"=hex(1):61\n"
                                                            "\n")));
    // Software\Vorl was never created on its own, yet it opens: creating a key creates every key
    // above it.
    KeyPtr middle;
    EXPECT_EQ(OpenKey(nullptr, u"Software\\Vorl", middle), ERROR_SUCCESS);
}

// The machine's hive is a file of its own, under its own root, and keys opened in it stay in it.
TEST_F(RegistryTest, TheMachinesKeysLiveInAFileOfTheirOwn) {
    KeyPtr machine;
    // A key created below one opened in the machine's hive reports the same hive, as the following
    // lines check.
    ASSERT_EQ(CreateKey(Hive::LocalMachine, u"Software\\vorl\\Updater", machine), ERROR_SUCCESS);
    EXPECT_EQ(machine->InHive(), Hive::LocalMachine);
    Set(*machine, u"plx.exe", REG_SZ, Sz(u"2026-12-14T05:37:56Z"));
    KeyPtr below;
    ASSERT_EQ(CreateKey(machine.get(), u"Below", below), ERROR_SUCCESS);
    EXPECT_EQ(below->InHive(), Hive::LocalMachine);

    EXPECT_FALSE(fs::exists(HiveFile())) << "nothing of it in the current user's hive";
    const std::string text = ReadWholeFile(prefix_.path() / "hklm.reg");
    // substr(2) drops the byte-order mark so that the section can be found inside the UTF-16 file.
    // The search compares raw bytes, which works because both sides use the same encoding.
    EXPECT_NE(text.find(Utf16File(WithCrLf("[HKEY_LOCAL_MACHINE\\Software\\vorl\\Updater]\n"
                                           "\"plx.exe\"=\"2026-12-14T05:37:56Z\"\n")).substr(2)),
              std::string::npos);
    KeyPtr opened;
    // The path and the value name are both found whatever their case, while the same path in the
    // current user's hive is not found.
    ASSERT_EQ(OpenKey(Hive::LocalMachine, u"software\\VORL\\updater", opened), ERROR_SUCCESS);
    EXPECT_EQ(Query(*opened, u"PLX.EXE").data, Sz(u"2026-12-14T05:37:56Z"));
    EXPECT_EQ(OpenKey(Hive::CurrentUser, u"Software\\vorl\\Updater", opened), ERROR_FILE_NOT_FOUND);
}

// Case is ignored beyond ASCII, so Ärger and äRGER are one key. Setting NAME through another
// handle replaces the data of Name. The file keeps the spelling first used, for keys and values
// alike.
TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    const KeyPtr first = Create(u"Software\\Ärger");
    const KeyPtr again = Create(u"SOFTWARE\\äRGER\\Sub");
    Set(*first, u"Name", REG_SZ, Sz(u"one"));
    Set(*again, u"x", REG_SZ, Sz(u"x"));
    KeyPtr opened;
    ASSERT_EQ(OpenKey(nullptr, u"software\\ärger", opened), ERROR_SUCCESS);
    Set(*opened, u"NAME", REG_SZ, Sz(u"two"));

    const Queried got = Query(*first, u"name");
    EXPECT_EQ(got.status, ERROR_SUCCESS);
    EXPECT_EQ(got.data, Sz(u"two"));
    const std::string text = HiveText();
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Ärger]\r\n\"Name\"=\"two\"\r\n\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Ärger\\Sub]"), std::string::npos) << text;
    EXPECT_EQ(text.find("SOFTWARE"), std::string::npos) << text;
    EXPECT_EQ(text.find("NAME"), std::string::npos) << text;
}

// An empty path names the hive root. Creating or opening it, even with a created root as parent,
// succeeds without writing anything, so the prefix stays empty, lock file included, until a value
// is set.
TEST_F(RegistryTest, OpeningTheRootReadsButNeverWrites) {
    KeyPtr created;
    KeyPtr opened;
    KeyPtr reopened;
    ASSERT_EQ(CreateKey(nullptr, u"", created), ERROR_SUCCESS);
    ASSERT_EQ(OpenKey(nullptr, u"", opened), ERROR_SUCCESS);
    ASSERT_EQ(CreateKey(created.get(), u"", reopened), ERROR_SUCCESS);
    EXPECT_EQ(created->Path(), u"");
    EXPECT_EQ(Query(*opened, u"Missing").status, ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(fs::is_empty(prefix_.path())) << "the prefix holds files";

    Set(*opened, u"AtRoot", REG_SZ, Sz(u"r"));
    EXPECT_EQ(Query(*reopened, u"atroot").data, Sz(u"r"));
    // The root's values sit in a section named by the hive alone.
    EXPECT_NE(HiveText().find("[HKEY_CURRENT_USER]\r\n\"AtRoot\"=\"r\"\r\n"), std::string::npos);
}

TEST_F(RegistryTest, MissingKeysAndValuesAreNotFoundAndCreateNothing) {
    KeyPtr key;
    EXPECT_EQ(OpenKey(nullptr, u"Software\\Nobody", key), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(key);
    // Key(path) builds a handle from a path without looking it up, so each call checks that the
    // key exists. Neither a failed open nor a failed set creates the hive file.
    EXPECT_EQ(Query(Key(u"Software\\Nobody"), u"x").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(SetValue(Key(u"Software\\Nobody"), u"x", REG_SZ, Sz(u"x")), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(HiveFile()));

    const KeyPtr parent = Create(u"Software");
    EXPECT_EQ(OpenKey(parent.get(), u"Nobody", key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(*parent, u"x").status, ERROR_FILE_NOT_FOUND);
}

// The child's path is the parent's path and the relative one joined by a single backslash.
TEST_F(RegistryTest, CreatingBelowAnOpenKeyJoinsThePaths) {
    const KeyPtr parent = Create(u"Software");
    KeyPtr child;
    ASSERT_EQ(CreateKey(parent.get(), u"Vorl\\Updater", child), ERROR_SUCCESS);
    EXPECT_EQ(child->Path(), u"Software\\Vorl\\Updater");
    KeyPtr opened;
    EXPECT_EQ(OpenKey(nullptr, u"Software\\Vorl\\Updater", opened), ERROR_SUCCESS);
}

// Either pointer may be null. With only a type pointer, the type comes back without the data.
TEST_F(RegistryTest, QueryWithoutDataStillGivesTheType) {
    const KeyPtr key = Create(u"Software");
    Set(*key, u"Number", REG_DWORD, Bytes({1, 0, 0, 0}));
    std::uint32_t type = 0;
    EXPECT_EQ(QueryValue(*key, u"Number", &type, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(QueryValue(*key, u"Number", nullptr, nullptr), ERROR_SUCCESS);
}

// The refused paths are an empty component, a leading or trailing backslash, a lone backslash, a
// component of 256 units and a line break in a name. None of them may create the hive file, which
// is checked after the loop.
TEST_F(RegistryTest, UnusableNamesAreInvalidParameters) {
    const std::vector<UString> badPaths = {
        u"A\\\\B", u"\\A", u"A\\", u"\\", UString(256, u'k'), u"A\nB", u"A\rB",
    };
    for (const UString& path : badPaths) {
        SCOPED_TRACE(ToUtf8(path));
        KeyPtr key;
        EXPECT_EQ(CreateKey(nullptr, path, key), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(OpenKey(nullptr, path, key), ERROR_INVALID_PARAMETER);
        EXPECT_EQ(SetValue(Key(path), u"x", REG_SZ, Sz(u"x")), ERROR_INVALID_PARAMETER);
    }
    EXPECT_FALSE(fs::exists(HiveFile()));

    const KeyPtr parent = Create(u"A");
    KeyPtr key;
    EXPECT_EQ(CreateKey(parent.get(), u"\\B", key), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SetValue(*parent, u"two\nlines", REG_SZ, Sz(u"x")), ERROR_INVALID_PARAMETER);

    UString deepest = u"K";
    // "K" plus kMaxKeyDepth - 1 more components gives exactly kMaxKeyDepth levels, the deepest
    // allowed. One level below that is refused.
    for (std::size_t i = 1; i < regfile::kMaxKeyDepth; ++i) deepest += u"\\K";
    EXPECT_EQ(CreateKey(nullptr, deepest, key), ERROR_SUCCESS);
    EXPECT_EQ(CreateKey(key.get(), u"K", key), ERROR_INVALID_PARAMETER);
}

// The file is rewritten as another process would leave it, with A\B gone. The old handle then
// reports not found, and the file keeps the other process's bytes. Re-creating A\B makes the same
// old handle work again, because the key is found by its path on each call.
TEST_F(RegistryTest, SetValueOnAKeyRemovedByAnotherProcessIsNotFound) {
    const KeyPtr key = Create(u"A\\B");
    const std::string removed = Utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\A]\r\n\r\n");
    WriteWholeFile(HiveFile(), removed);

    EXPECT_EQ(SetValue(*key, u"x", REG_SZ, Sz(u"x")), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Query(*key, u"x").status, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ReadWholeFile(HiveFile()), removed);

    KeyPtr recreated;
    EXPECT_EQ(CreateKey(nullptr, u"A\\B", recreated), ERROR_SUCCESS);
    EXPECT_EQ(SetValue(*key, u"x", REG_SZ, Sz(u"x")), ERROR_SUCCESS);
}

// ---- a file written by hand ----

constexpr std::string_view kHandWritten =
    "; written by hand, in every form the editor knows\n"
    "[HKEY_CURRENT_USER]\n"
    "\"AtRoot\"=\"r\"\n"
    "\n"
    "[HKCU\\Software\\Vorl]\n"
    "@=\"default\"\n"
    "\"Text\"=\"say \\\"hi\\\" to C:\\\\Temp ü€𝄞\"\n"
    "\"Number\"=dword:0000002A\n"
    "\"Short\"=dword:7\n"
    "\"Blob\"=hex:de,ad,\\\n"
    "    be,ef\n"
    "\"Empty\"=hex:\n"
    "\"Expand\"=hex(2):25,00,41,00,25,00,00,00\n"
    "\"Multi\"=hex(7):61,00,00,00,00,00\n"
    "\"Quad\"=hex(b):01,02,03,04,05,06,07,08\n"
    "\"Typed\"=hex(ffffffff):1\n"
    "\"Twice\"=\"first\"\n"
    "\"TWICE\"=\"second\"\n";

// encode turns the hand-written body into a whole file with its header.
struct Encoding {
    const char* name;
    std::string (*encode)(std::string_view body);
    bool ansi = false;  // the older format: text in Windows-1252, so what it cannot hold is lost
};

// Five forms: UTF-8 with LF, UTF-8 with a byte-order mark and CRLF, UTF-16LE with CRLF, UTF-16LE
// with LF, and the REGEDIT4 header with the body converted by ToAnsi.
const Encoding kEncodings[] = {
    {"Utf8Lf", [](std::string_view b) { return "Windows Registry Editor Version 5.00\n\n" + std::string(b); }},
    {"Utf8BomCrLf",
     [](std::string_view b) {
         return "\xEF\xBB\xBF" + WithCrLf("Windows Registry Editor Version 5.00\n\n" + std::string(b));
     }},
    {"Utf16CrLf",
     [](std::string_view b) {
         return Utf16File(WithCrLf("Windows Registry Editor Version 5.00\n\n" + std::string(b)));
     }},
    {"Utf16Lf",
     [](std::string_view b) { return Utf16File("Windows Registry Editor Version 5.00\n\n" + std::string(b)); }},
    {"Regedit4", [](std::string_view b) { return "REGEDIT4\n\n" + ToAnsi(FromUtf8(b)); }, true},
};

// gtest calls PrintTo to show a parameter in its messages, and the name alone is enough to tell
// cases apart.
void PrintTo(const Encoding& encoding, std::ostream* out) { *out << encoding.name; }

class RegistryHandWrittenTest : public RegistryTest, public ::testing::WithParamInterface<Encoding> {};

// dword:7 widens to four bytes, and hex: may continue on the next line after a trailing backslash.
// hex(n) gives type n read in hex, with one-digit bytes allowed. Twice followed by TWICE leaves a
// single value named Twice that holds the later data. In the ANSI form the expected text goes
// through ToAnsi and FromAnsi, because characters the code page lacks are lost.
TEST_P(RegistryHandWrittenTest, EveryDataFormReadsBackWithItsTypeAndBytes) {
    WriteWholeFile(HiveFile(), GetParam().encode(kHandWritten));
    struct Expected {
        const char16_t* name;
        std::uint32_t type;
        std::vector<std::byte> data;
    };
    const std::vector<Expected> expected = {
        {u"", REG_SZ, Sz(u"default")},
        {u"Text", REG_SZ,
         Sz(GetParam().ansi ? FromAnsi(ToAnsi(u"say \"hi\" to C:\\Temp ü€𝄞")) : UString(u"say \"hi\" to C:\\Temp ü€𝄞"))},
        {u"Twice", REG_SZ, Sz(u"second")},
        {u"Number", REG_DWORD, Bytes({0x2A, 0, 0, 0})},
        {u"Short", REG_DWORD, Bytes({7, 0, 0, 0})},
        {u"Blob", REG_BINARY, Bytes({0xDE, 0xAD, 0xBE, 0xEF})},
        {u"Empty", REG_BINARY, {}},
        {u"Expand", REG_EXPAND_SZ, Sz(u"%A%")},
        {u"Multi", REG_MULTI_SZ, Utf16(UString(u"a\0\0", 3))},
        {u"Quad", REG_QWORD, Bytes({1, 2, 3, 4, 5, 6, 7, 8})},
        {u"Typed", 0xFFFFFFFF, Bytes({1})},
    };
    KeyPtr key;
    ASSERT_EQ(OpenKey(nullptr, u"Software\\Vorl", key), ERROR_SUCCESS);
    for (const Expected& e : expected) {
        SCOPED_TRACE(ToUtf8(e.name));
        const Queried got = Query(*key, e.name);
        EXPECT_EQ(got.status, ERROR_SUCCESS);
        EXPECT_EQ(got.type, e.type);
        EXPECT_EQ(got.data, e.data);
    }
    // The value from the [HKEY_CURRENT_USER] section lies on the root, which Key(u"") reaches.
    EXPECT_EQ(Query(Key(u""), u"AtRoot").data, Sz(u"r"));
}

INSTANTIATE_TEST_SUITE_P(Encodings, RegistryHandWrittenTest, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a damaged file ----

struct Damage {
    const char* name;
    std::string file;
    // The 1-based line that the error message must name.
    int line;
};

const std::string kHeader = "Windows Registry Editor Version 5.00\n\n";

const Damage kDamages[] = {
    {"EmptyFile", "", 1},
    {"NoHeader", "[HKEY_CURRENT_USER\\A]\n", 1},
    {"ValueBeforeAnyKey", kHeader + "\"a\"=\"b\"\n", 3},
    {"NeitherKeyNorValue", kHeader + "[HKCU\\A]\nnonsense\n", 4},
    {"UnknownEscape", kHeader + "[HKCU\\A]\n\"a\"=\"b\\q\"\n", 4},
    {"MissingClosingQuote", kHeader + "[HKCU\\A]\n\"a\"=\"b\n", 4},
    {"EscapedClosingQuote", kHeader + "[HKCU\\A]\n\"a\"=\"b\\\"\n", 4},
    {"TextAfterTheQuote", kHeader + "[HKCU\\A]\n\"a\"=\"b\" c\n", 4},
    {"NoEqualsSign", kHeader + "[HKCU\\A]\n\"a\" \"b\"\n", 4},
    {"BadHexByte", kHeader + "[HKCU\\A]\n\"a\"=hex:01,0g\n", 4},
    {"ThreeDigitHexByte", kHeader + "[HKCU\\A]\n\"a\"=hex:001\n", 4},
    {"MissingHexByte", kHeader + "[HKCU\\A]\n\"a\"=hex:01,,02\n", 4},
    {"BadByteOnAContinuationLine", kHeader + "[HKCU\\A]\n\"a\"=hex:01,\\\n  02,zz\n", 5},
    {"ListPastTheEnd", kHeader + "[HKCU\\A]\n\"a\"=hex:01,\\\n", 4},
    {"NineDigitDword", kHeader + "[HKCU\\A]\n\"a\"=dword:000000001\n", 4},
    {"EmptyDword", kHeader + "[HKCU\\A]\n\"a\"=dword:\n", 4},
    {"BadHexType", kHeader + "[HKCU\\A]\n\"a\"=hex(g):00\n", 4},
    {"UnclosedHexType", kHeader + "[HKCU\\A]\n\"a\"=hex(2:00\n", 4},
    {"UnknownDataForm", kHeader + "[HKCU\\A]\n\"a\"=str:x\n", 4},
    {"ValueDeletion", kHeader + "[HKCU\\A]\n\"a\"=-\n", 4},
    {"KeyDeletion", kHeader + "[-HKEY_CURRENT_USER\\A]\n", 3},
    {"UnknownRoot", kHeader + "[HKEY_LOCAL_MACHINE\\Software]\n", 3},
    {"RootWithSuffix", kHeader + "[HKEY_CURRENT_USERS\\Software]\n", 3},
    {"EmptyKeyName", kHeader + "[HKCU\\A\\\\B]\n", 3},
    {"TrailingBackslash", kHeader + "[HKCU\\]\n", 3},
    {"MissingBracket", kHeader + "[HKCU\\A\n", 3},
    {"KeyNameTooLong", kHeader + "[HKCU\\" + std::string(256, 'k') + "]\n", 3},
    {"OddUtf16", Utf16File("Windows Registry Editor Version 5.00\r\n\r\n[HKCU\\A]") + "x", 3},
    {"BigEndianUtf16", "\xFE\xFF", 1},
    {"InvalidUtf8", kHeader + "[HKCU\\A]\n\"a\"=\"Ren\xE9" "e\"\n", 4},
    {"Utf8Surrogate", kHeader + "[HKCU\\A]\n\"a\"=\"\xED\xA0\x80\"\n", 4},
    {"NulInAValueName", kHeader + "[HKCU\\A]\n\"a" + std::string(1, '\0') + "b\"=\"x\"\n", 4},
    {"NulInAKeyName", kHeader + "[HKCU\\A" + std::string(1, '\0') + "B]\n", 3},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class RegistryDamagedFileTest : public RegistryTest, public ::testing::WithParamInterface<Damage> {};

// Every call must fail on the damage rather than treat the file as empty or replace it, even
// opening the root or setting a value on it. Afterwards the file holds the same bytes and the
// folder the same names.
TEST_P(RegistryDamagedFileTest, EveryCallNamesFileAndLineAndTheFileStaysAsItWas) {
    WriteWholeFile(HiveFile(), GetParam().file);
    const std::set<std::string> before = FolderEntries(prefix_.path());
    const std::string expected =
        "Registry file \"" + HiveFile().string() + "\" is damaged at line " + std::to_string(GetParam().line) + ": ";

    const Key root(u"");
    const Key other(u"A");
    KeyPtr key;
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"QueryValue", [&] { QueryValue(other, u"a", nullptr, nullptr); }},
        {"OpenKey", [&] { OpenKey(nullptr, u"", key); }},
        {"CreateKey", [&] { CreateKey(nullptr, u"New", key); }},
        {"SetValue", [&] { SetValue(root, u"a", REG_SZ, Sz(u"x")); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const std::string error = ErrorOf(call);
        EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
        EXPECT_GT(error.size(), expected.size()) << "the problem is not told";
    }
    EXPECT_EQ(ReadWholeFile(HiveFile()), GetParam().file);
    std::set<std::string> after = FolderEntries(prefix_.path());
    // The calls may create the lock file, so it alone may appear.
    after.erase("hkcu.reg.lock");
    EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(Damages, RegistryDamagedFileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// The 65 MiB file is refused by its size with a message naming the file, and its size stays as it
// was.
TEST_F(RegistryTest, AnOversizedFileIsRefusedBeforeItIsRead) {
    WriteWholeFile(HiveFile(), "Windows Registry Editor Version 5.00\n\n");
    fs::resize_file(HiveFile(), std::uintmax_t{65} << 20);  // sparse: costs no disk
    const std::string error = ErrorOf([] { QueryValue(Key(u""), u"x", nullptr, nullptr); });
    EXPECT_EQ(error.rfind("Registry file \"" + HiveFile().string() + "\" is larger than ", 0), 0u) << error;
    EXPECT_EQ(fs::file_size(HiveFile()), std::uintmax_t{65} << 20);
}

// The older export format is in the ANSI code page; reading it as UTF-8 would turn its accented
// letters into replacement characters, and the next change would store those for good.
TEST_F(RegistryTest, AnOlderFormatFileIsReadInTheAnsiCodePageAndKeptByAChange) {
    // The REGEDIT4 body holds single-byte accented and currency characters, read through the ANSI
    // code page into the characters checked below.
    WriteWholeFile(HiveFile(), "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TallmerePLX\\FilePaths]\r\n"
                               "\"DownLoadDir\"=\"S:\\\\Ren\xE9" "e \x80\"\r\n");
    const KeyPtr key = Create(u"Software\\TallmerePLX\\FilePaths");
    EXPECT_EQ(Query(*key, u"DownLoadDir").data, Sz(u"S:\\Ren\u00E9e \u20AC"));
    Set(*key, u"Other", REG_SZ, Sz(u"x"));
    // Setting another value rewrites the file. The old value keeps its characters, and the text
    // check shows the file now in UTF-16 with the real characters instead of replacement ones.
    EXPECT_EQ(Query(*key, u"DownLoadDir").data, Sz(u"S:\\Ren\u00E9e \u20AC"));
    EXPECT_NE(HiveText().find("\"DownLoadDir\"=\"S:\\\\Ren\u00E9e \u20AC\""), std::string::npos) << HiveText();
}

// A hive file that is there but cannot be read is no empty registry: every call says so, and why.
TEST_F(RegistryTest, AFileThatCannotBeReadSaysWhy) {
    // Each case puts something unreadable where the hive file goes: a folder, a FIFO, or a file
    // without permissions. Root can read the last anyway, so that case is skipped under root.
    struct Case {
        const char* name;
        std::function<bool(const fs::path&)> arrange;  // false: this machine cannot show the case
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& file) { return fs::create_directory(file); }},
        {"a FIFO", [](const fs::path& file) { return ::mkfifo(file.c_str(), 0644) == 0; }},
        {"no permission",
         [](const fs::path& file) {
             WriteWholeFile(file, "Windows Registry Editor Version 5.00\n");
             fs::permissions(file, fs::perms::none);
             return geteuid() != 0;  // root reads it all the same
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ignored;
        // Removes what the previous case left; the error is ignored because the first case finds
        // nothing there.
        fs::remove(HiveFile(), ignored);
        if (!c.arrange(HiveFile())) continue;
        const std::string expected = "Registry file \"" + HiveFile().string() + "\" cannot be read: ";
        KeyPtr key;
        // Each of the three calls must begin with the cannot-be-read text and end with a full stop
        // after the reason.
        for (const std::string& error : {ErrorOf([] { QueryValue(Key(u"A"), u"a", nullptr, nullptr); }),
                                         ErrorOf([&] { CreateKey(nullptr, u"Software\\TallmerePLX", key); }),
                                         ErrorOf([] { SetValue(Key(u""), u"a", REG_SZ, Sz(u"x")); })}) {
            EXPECT_EQ(error.substr(0, expected.size()), expected) << error;
            EXPECT_TRUE(error.ends_with(".")) << error;
        }
        // Gives the owner access back so the next case's remove and the prefix cleanup can act.
        fs::permissions(HiveFile(), fs::perms::owner_all, ignored);
    }
}

// A writer killed in the middle of a change leaves the old file whole; the temporary file it was
// writing goes with the next change.
TEST_F(RegistryTest, AWriterKilledDuringAChangeLeavesNothingBehind) {
    // The fixed seed repeats the same 20 delays of 5 to 44 ms on every run. Each write stores 2
    // MiB (2 << 20), so a kill can land inside a write.
    const KeyPtr key = Create(u"Busy");
    Set(*key, u"Kept", REG_SZ, Sz(u"kept"));
    std::srand(7);
    for (int kill = 0; kill < 20; ++kill) {
        const pid_t writer = fork();
        if (writer == 0) {
            // The child writes until it is killed and never leaves this loop.
            for (int round = 0;; ++round) SetValue(*key, u"Big", REG_BINARY, Filled(2 << 20, round & 0xFF));
        }
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + std::rand() % 40));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        // The value set before any kill must survive every kill whole.
        ASSERT_EQ(Query(*key, u"Kept").data, Sz(u"kept")) << "after kill " << kill;
        Set(*key, u"Count", REG_DWORD, Bytes({static_cast<unsigned>(kill), 0, 0, 0}));
        // After the next change only the hive and its lock remain, so the temporary file of the
        // killed writer is gone by then.
        EXPECT_EQ(FolderEntries(prefix_.path()), (std::set<std::string>{"hkcu.reg", "hkcu.reg.lock"}))
            << "after kill " << kill;
    }
}

// ---- a file that cannot be written ----

struct Obstacle {
    // arrange runs in the test before any child is forked, and restrict runs in each child through
    // InChild.
    const char* name;
    // Runs in the test before the child starts; false when this machine cannot show the case.
    bool (*arrange)(const fs::path& prefix);
    // Runs in the child; false when it could not.
    bool (*restrict)();
};

const Obstacle kObstacles[] = {
    {"ReadOnlyPrefix",
     [](const fs::path& prefix) {
         // As root the child becomes another user, who must be able to reach the prefix.
         for (fs::path p = prefix.parent_path(); geteuid() == 0 && p != p.root_path(); p = p.parent_path()) {
             // Under root the child becomes another user, and a folder above the prefix closed to
             // others would stop it before it reaches the file, so the case is skipped.
             if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none) return false;
         }
         // Another user may read the file and take the lock, but not add a file to the prefix.
         fs::permissions(prefix / "hkcu.reg", fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
         // The lock file is readable and writable by everyone and executable by no one. The prefix
         // can be read and entered but not written, so no file can be added beside the hive.
         fs::permissions(prefix / "hkcu.reg.lock",
                         fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
         fs::permissions(
             prefix, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
         return true;
     },
     [] {
         // root writes anywhere; an unprivileged user is what the read-only folder stops.
         if (geteuid() != 0) return true;
         // Supplementary groups are dropped first, then the group, then the user, because once
         // setuid succeeds the process can no longer change the others.
         return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
     }},
    {"FullDisk", [](const fs::path&) { return true; },
     [] {
         // With SIGXFSZ ignored, writing past the limit fails with an error instead of ending the
         // child. The 64-byte limit is below the size of a hive holding a 100-byte value.
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{64, 64};
         return setrlimit(RLIMIT_FSIZE, &limit) == 0;
     }},
};

void PrintTo(const Obstacle& obstacle, std::ostream* out) { *out << obstacle.name; }

class RegistryUnwritableTest : public RegistryTest, public ::testing::WithParamInterface<Obstacle> {};

// Under each obstacle, setting and creating must return access denied while a query still
// succeeds, and both the hive file and the folder stay exactly as before.
TEST_P(RegistryUnwritableTest, ChangesAreDeniedAndTheFileStaysAsItWas) {
    const KeyPtr key = Create(u"Software");
    Set(*key, u"Old", REG_BINARY, Filled(100, 1));
    const std::string old = ReadWholeFile(HiveFile());
    if (!GetParam().arrange(prefix_.path())) GTEST_SKIP() << "a folder above the prefix is closed to other users";
    const std::set<std::string> before = FolderEntries(prefix_.path());

    // Each call runs in a fresh child, so the obstacle never reaches the test process.
    EXPECT_EQ(InChild(GetParam().restrict, [&] { return SetValue(*key, u"Old", REG_BINARY, Filled(100, 2)); }),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(InChild(GetParam().restrict,
                      [&] {
                          KeyPtr created;
                          return CreateKey(nullptr, u"Software\\New", created);
                      }),
              ERROR_ACCESS_DENIED);
    EXPECT_EQ(InChild(GetParam().restrict, [&] { return Query(*key, u"Old").status; }), ERROR_SUCCESS);

    EXPECT_EQ(ReadWholeFile(HiveFile()), old);
    EXPECT_EQ(FolderEntries(prefix_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(Obstacles, RegistryUnwritableTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- other processes ----

constexpr int kValues = 16;
constexpr std::size_t kValueSize = 256;

// Appends the decimal number to the stem: u"v" and 3 give v3.
UString ValueName(const char16_t* stem, int i) { return stem + FromUtf8(std::to_string(i)); }

// A forked writer rewrites values 200 times while the parent keeps querying the last one. Every
// read must succeed and see 256 bytes all equal to a single fill byte.
TEST_F(RegistryTest, ReadersNeverSeeHalfAFileWhileAnotherProcessWrites) {
    const KeyPtr key = Create(u"Busy");
    for (int i = 0; i < kValues; ++i) Set(*key, ValueName(u"v", i), REG_BINARY, Filled(kValueSize, 0));

    const pid_t writer = fork();
    if (writer == 0) {
        int failures = 0;
        for (int round = 1; round <= 200; ++round) {
            failures += SetValue(*key, ValueName(u"v", round % kValues), REG_BINARY,
                                 Filled(kValueSize, round & 0xFF)) != ERROR_SUCCESS;
        }
        _exit(failures == 0 ? 0 : 1);
    }
    ASSERT_GT(writer, 0);

    int status = 0;
    int reads = 0;
    bool writing = true;
    for (; writing && reads < 100000; ++reads) {
        // WNOHANG gives 0 while the writer runs. The read in the same round still happens, so one
        // read always follows the writer's end.
        writing = waitpid(writer, &status, WNOHANG) == 0;
        // The last value is the one a cut file would lose first.
        const Queried got = Query(*key, ValueName(u"v", kValues - 1));
        ASSERT_EQ(got.status, ERROR_SUCCESS) << "read " << reads;
        ASSERT_EQ(got.data.size(), kValueSize);
        // A value mixed from two writes would hold different fill bytes, so every byte must equal
        // the first.
        EXPECT_EQ(got.data, Filled(kValueSize, std::to_integer<unsigned>(got.data[0])));
    }
    // The loop may end at the read cap with the writer still running, in which case it is waited
    // for here.
    if (writing) waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Each process adds 60 values of its own, and all 120 must be there afterwards: neither writer's
// change may overwrite the other's.
TEST_F(RegistryTest, WritersInTwoProcessesLoseNothing) {
    const KeyPtr key = Create(u"Shared");
    constexpr int kEach = 60;
    const pid_t other = fork();
    if (other == 0) {
        int failures = 0;
        for (int i = 0; i < kEach; ++i)
            failures += SetValue(*key, ValueName(u"child", i), REG_DWORD, Bytes({1, 0, 0, 0})) != ERROR_SUCCESS;
        _exit(failures == 0 ? 0 : 1);
    }
    ASSERT_GT(other, 0);
    for (int i = 0; i < kEach; ++i) Set(*key, ValueName(u"parent", i), REG_DWORD, Bytes({2, 0, 0, 0}));
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    for (int i = 0; i < kEach; ++i) {
        EXPECT_EQ(Query(*key, ValueName(u"child", i)).status, ERROR_SUCCESS) << i;
        EXPECT_EQ(Query(*key, ValueName(u"parent", i)).status, ERROR_SUCCESS) << i;
    }
}

// ---- the file format on its own ----

regfile::Hive Parsed(std::string_view text) { return regfile::Parse(AsBytes(text)); }

// The hive uses names with brackets and quotes, escapes, values without a NUL, a five-byte DWORD
// and a type with its high bit set. It must survive Write then Parse, and writing the parsed hive
// again must give the same bytes.
TEST(RegFileTest, WritingThenParsingGivesTheSameHive) {
    regfile::Hive hive;
    hive.root.SetValue(u"AtRoot", REG_SZ, Sz(u"r"));
    ASSERT_TRUE(hive.Create(u"Software\\Name ] with [brackets] \"quotes\"\\ü€𝄞"));
    ASSERT_TRUE(hive.Create(u"Software\\Second"));
    // Find ignores case, here Ü for ü.
    regfile::Key& deep = *hive.Find(u"software\\NAME ] WITH [BRACKETS] \"QUOTES\"\\Ü€𝄞");
    deep.SetValue(u"", REG_SZ, Sz(u""));
    deep.SetValue(u"\\\"", REG_SZ, Sz(u"\\\"\\"));
    deep.SetValue(u"Bytes", REG_BINARY, Filled(1000, 0x5A));
    // A one-byte REG_SZ cannot be shown as text, so its bytes must come back through the hex form.
    deep.SetValue(u"Cut", REG_SZ, Bytes({0x00}));
    deep.SetValue(u"NoNul", REG_EXPAND_SZ, Utf16(u"abc"));
    deep.SetValue(u"Dword", REG_DWORD, Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    deep.SetValue(u"Long", REG_DWORD, Filled(5, 1));
    deep.SetValue(u"Type0", REG_NONE, Filled(3, 0));
    hive.Find(u"Software\\Second")->SetValue(u"x", 0x80000000, {});

    const std::vector<std::byte> written = regfile::Write(hive);
    const regfile::Hive again = regfile::Parse(written);
    EXPECT_TRUE(again == hive);
    EXPECT_EQ(regfile::Write(again), written);
}

TEST(RegFileTest, LongListsWrapWithinEightyColumns) {
    regfile::Hive hive;
    hive.Create(u"A");
    // A 100-unit name cannot share a line with its data, so its line may pass 80 columns. The
    // 500-byte lists after it must wrap.
    hive.Find(u"A")->SetValue(UString(100, u'n'), REG_BINARY, Filled(500, 0xAB));
    hive.Find(u"A")->SetValue(u"m", REG_MULTI_SZ, Filled(500, 0xCD));
    const std::vector<std::byte> written = regfile::Write(hive);
    const UString text = DecodeUtf16File(written);
    // Walks the text by CRLF, so every line, the last included, must end in one.
    for (std::size_t start = 0, line = 1; start < text.size(); ++line) {
        const std::size_t end = text.find(u"\r\n", start);
        ASSERT_NE(end, UString::npos);
        // Only a name too long for a line of its own may pass the column.
        if (text.compare(start, 3, u"\"nn") != 0) {
            EXPECT_LE(end - start, 80u) << "line " << line;
        }
        start = end + 2;
    }
    EXPECT_TRUE(regfile::Parse(written) == hive);
}

// Sections for A\B, a and a\b spelled in other cases merge into one tree named as first seen. X
// replaces the data of x while the name stays x.
TEST(RegFileTest, RepeatedKeysAndValuesMergeKeepingTheFirstSpelling) {
    const regfile::Hive hive = Parsed(
        "REGEDIT4\n"
        "[HKCU\\A\\B]\n"
        "\"x\"=dword:1\n"
        "[hkey_current_user\\a]\n"
        "\"y\"=dword:2\n"
        "[HKEY_CURRENT_USER\\a\\b]\n"
        "\"X\"=dword:3\n");
    ASSERT_EQ(hive.root.Children().size(), 1u);
    const regfile::Key& a = hive.root.Children()[0];
    EXPECT_EQ(a.Name(), u"A");
    ASSERT_EQ(a.Children().size(), 1u);
    EXPECT_EQ(a.Children()[0].Name(), u"B");
    ASSERT_EQ(a.Children()[0].Values().size(), 1u);
    EXPECT_EQ(a.Children()[0].Values()[0], (regfile::Value{u"x", REG_DWORD, Bytes({3, 0, 0, 0})}));
    EXPECT_EQ(a.Values().size(), 1u);
}

// A section is found from the one before when its path goes on below that one's, as in an export;
// a path that only begins with the same letters, or spells them otherwise, is another key's.
TEST(RegFileTest, EverySectionLandsWhereItsWholePathSays) {
    const regfile::Hive hive = Parsed(
        "REGEDIT4\n"
        "[HKCU\\A\\B]\n"
        "[HKCU\\A\\BC]\n"
        "\"bc\"=dword:1\n"
        "[HKCU\\A\\BC\\D]\n"
        "\"d\"=dword:2\n"
        "[HKCU\\a\\bc\\d\\E]\n"
        "[HKCU\\A]\n"
        "[HKCU\\A\\B\\F]\n"
        "\"f\"=dword:3\n");
    ASSERT_NE(hive.Find(u"A\\BC\\D\\E"), nullptr);
    // B has neither a child C nor BC: a section continues the previous path only by whole
    // components, so BC is B's sibling.
    EXPECT_EQ(hive.Find(u"A\\B\\C"), nullptr);
    EXPECT_EQ(hive.Find(u"A\\B\\BC"), nullptr);
    ASSERT_EQ(hive.root.Children().size(), 1u);
    const regfile::Key& a = hive.root.Children()[0];
    // Children stay in the order they first appear.
    ASSERT_EQ(a.Children().size(), 2u);
    EXPECT_EQ(a.Children()[0].Name(), u"B");
    EXPECT_EQ(a.Children()[1].Name(), u"BC");
    EXPECT_EQ(hive.Find(u"A\\BC")->Values().at(0).name, u"bc");
    EXPECT_EQ(hive.Find(u"A\\BC\\D")->Values().at(0).name, u"d");
    EXPECT_EQ(hive.Find(u"A\\B\\F")->Values().at(0).name, u"f");
}

TEST(RegFileTest, KeysDeeperThanTheRegistryAllowsAreRefused) {
    std::string path = "[HKCU";
    for (std::size_t i = 0; i <= regfile::kMaxKeyDepth; ++i) path += "\\k";
    try {
        Parsed("REGEDIT4\n" + path + "]\n");
        FAIL() << "parsed";
    } catch (const regfile::ParseError& e) {
        EXPECT_EQ(e.Line(), 2u);
    }
}

}  // namespace
