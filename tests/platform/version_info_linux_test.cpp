/*
 * Tests of the version-resource readers: GetFileVersionInfoSize and GetFileVersionInfo copy a
 * file's version block out of a PE image or out of an ELF file's own section, and VerQueryValue
 * walks that block by a backslash path to one value. Fixtures are first read through these three
 * calls; then PE images and blocks broken one field at a time must give nothing, and small ELF
 * files built here check the section lookup. Copies are sized exactly and buffers are prefilled
 * with 0xCD, so a read past the end or a write on failure shows. Helpers read and write
 * little-endian fields at byte offsets.
 */
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/posix/elf_section.h"
#include "platform/posix/version_resource.h"
#include "platform/posix/version_tree.h"
#include "platform/version_info.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;
namespace vr = platform::version_resource;

namespace {

using ByteVector = std::vector<std::byte>;

// The folder of prebuilt fixture files, named by the VORL_FIXTURES_DIR macro.
fs::path Fixtures() { return VORL_FIXTURES_DIR; }
constexpr UStringView kFileVersion = u"\\StringFileInfo\\0C0904E4\\FileVersion";

// A fixture's path as the UTF-16 text the version calls take.
UString FixturePath(const char* name) { return FromUtf8((Fixtures() / name).string()); }

// Sized exactly, so that AddressSanitizer reports a read one byte past the end.
ByteVector ToBytes(std::string_view text) {
    ByteVector bytes(text.size());
    std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

// Byte for byte back to a std::string, as WriteWholeFile takes it.
std::string ToString(const ByteVector& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

ByteVector ReadFixture(const char* name) { return ToBytes(ReadWholeFile(Fixtures() / name)); }

// Little-endian; at() throws on an offset past the end instead of reading beyond the vector. Get32
// joins two halves, so bytes BD 04 EF FE give 0xFEEF04BD.
std::uint32_t Get16(const ByteVector& b, std::size_t at) {
    return std::to_integer<std::uint32_t>(b.at(at)) | std::to_integer<std::uint32_t>(b.at(at + 1)) << 8;
}
std::uint32_t Get32(const ByteVector& b, std::size_t at) { return Get16(b, at) | Get16(b, at + 2) << 16; }

// Stores the low `width` bytes of value, lowest first; higher bits are dropped, so Put16 of
// 0x12345 stores 0x2345.
void PutLittle(ByteVector& b, std::size_t at, std::uint64_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i) b.at(at + i) = std::byte(value >> (8 * i));
}
void Put16(ByteVector& b, std::size_t at, std::uint16_t value) { PutLittle(b, at, value, 2); }
void Put32(ByteVector& b, std::size_t at, std::uint32_t value) { PutLittle(b, at, value, 4); }

// Where a UTF-16 text first occurs in the bytes.
std::size_t Find16(const ByteVector& bytes, std::u16string_view text) {
    // The text as the block stores it, UTF-16 little-endian: u"1.0" becomes the bytes 31 00 2E 00
    // 30 00.
    ByteVector pattern(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) Put16(pattern, 2 * i, text[i]);
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    // When the text is absent the test fails and bytes.size() is returned.
    EXPECT_NE(at, bytes.end()) << "no " << ToUtf8(text);
    return static_cast<std::size_t>(at - bytes.begin());
}

// The block as a caller gets it: sized by GetFileVersionInfoSize, filled by GetFileVersionInfo.
ByteVector LoadBlock(UStringView file) {
    // A size of 0 means no version data; GetFileVersionInfo is then not called and the empty
    // vector stands for none.
    ByteVector block(platform::GetFileVersionInfoSize(file));
    if (block.empty() || !platform::GetFileVersionInfo(file, block.size(), block.data())) return {};
    return block;
}

// A value as VerQueryValue reports it: a pointer into the caller's block and a length counted in
// characters or in bytes, as the tests below show for each kind.
struct Found {
    const std::byte* data;
    std::uint32_t length;
};

std::optional<Found> Query(const ByteVector& block, UStringView path) {
    const void* value = nullptr;
    std::uint32_t length = 0;
    if (!platform::VerQueryValue(block.data(), path, &value, &length)) return std::nullopt;
    return Found{static_cast<const std::byte*>(value), length};
}

// The text a path leads to, less the NUL the resource counts.
std::optional<UString> QueryText(const ByteVector& block, UStringView path) {
    const auto found = Query(block, path);
    if (!found) return std::nullopt;
    UString text(found->length, u'\0');
    std::memcpy(text.data(), found->data, 2 * text.size());
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    return text;
}

// ---- Reading fixtures through the three calls ----

TEST(VersionInfo, ReadsTheStringsOfEachKindOfFile) {
    struct Case {
        const char* file;
        UStringView path;
        UStringView text;
    };
    const Case cases[] = {
        {"au_english.dll", kFileVersion, u"1.0.0.14"},
        {"au_english.dll", u"\\StringFileInfo\\0C0904E4\\CompanyName", u"Vorl Test Company"},
        {"au_english.dll", u"\\StringFileInfo\\0C0904E4\\ProductVersion", u"1.0.0.0"},
        {"us_english.dll", u"\\StringFileInfo\\040904B0\\FileVersion", u"1.2.3.4"},
        {"trailing_blank.dll", kFileVersion, u"1.0.0.15 "},
        {"empty_version.dll", kFileVersion, u""},
        {"pe32plus.dll", kFileVersion, u"2.0.0.1"},
    };
    for (const Case& c : cases) {
        // Every failure inside the loop is labelled with the file and path of its case.
        SCOPED_TRACE(std::string(c.file) + " " + ToUtf8(c.path));
        const ByteVector block = LoadBlock(FixturePath(c.file));
        ASSERT_FALSE(block.empty());
        // The empty_version case expects an empty string, not nullopt: its value is present but
        // holds no characters.
        EXPECT_EQ(QueryText(block, c.path), UString(c.text));
    }
}

TEST(VersionInfo, PathsSkipEmptyNamesAndIgnoreCase) {
    const ByteVector block = LoadBlock(FixturePath("au_english.dll"));
    ASSERT_FALSE(block.empty());
    struct Case {
        UStringView path;
        bool found;
    };
    // Doubled, leading and trailing backslashes and a different case still find the value; a name
    // one character short or long, another table, the wrong parent, a step below a leaf or a slash
    // inside a name find nothing.
    const Case cases[] = {
        {u"\\\\StringFileInfo\\\\0C0904E4\\\\FileVersion", true},
        {u"\\stringfileinfo\\0c0904e4\\FILEVERSION", true},
        {u"StringFileInfo\\0C0904E4\\FileVersion", true},
        {u"\\StringFileInfo\\0C0904E4\\FileVersion\\", true},
        {u"\\StringFileInfo\\0C0904E4\\FileVersio", false},
        {u"\\StringFileInfo\\0C0904E4\\FileVersionX", false},
        {u"\\StringFileInfo\\040904B0\\FileVersion", false},
        {u"\\VarFileInfo\\FileVersion", false},
        {u"\\StringFileInfo\\0C0904E4\\FileVersion\\1", false},
        {u"\\StringFileInfo\\0C0904E4\\File/Version", false},
    };
    for (const Case& c : cases) {
        const auto text = QueryText(block, c.path);
        EXPECT_EQ(text.has_value(), c.found) << ToUtf8(c.path);
        // A path that finds something must reach FileVersion itself, not a neighbour.
        if (text) {
            EXPECT_EQ(*text, u"1.0.0.14") << ToUtf8(c.path);
        }
    }
}

TEST(VersionInfo, StringLengthIsInCharactersAsStored) {
    const ByteVector block = LoadBlock(FixturePath("au_english.dll"));
    const auto found = Query(block, kFileVersion);
    ASSERT_TRUE(found);
    // The length counts the NUL as the block stores it.
    EXPECT_EQ(found->length, 9u) << "8 characters and the NUL the compiler counts";
    // The pointer lies inside the caller's block, at the text's first character.
    EXPECT_EQ(found->data, block.data() + Find16(block, u"1.0.0.14"));
}

TEST(VersionInfo, RootAndTranslationAreBinaryValuesInBytes) {
    const ByteVector block = LoadBlock(FixturePath("au_english.dll"));
    // An empty path, one backslash and two all name the root, whose value is the 52-byte fixed
    // info.
    for (UStringView root : {u"\\", u"", u"\\\\"}) {
        const auto fixed = Query(block, root);
        ASSERT_TRUE(fixed) << ToUtf8(root);
        ASSERT_EQ(fixed->length, 52u) << "VS_FIXEDFILEINFO";
        const ByteVector info(fixed->data, fixed->data + fixed->length);
        // The signature, then the file version's high word at offset 8 holding 1.0 as 0x00010000
        // and its low word at 12 holding 0.14 as 0x0000000E, which together make 1.0.0.14.
        EXPECT_EQ(Get32(info, 0), 0xFEEF04BDu);
        EXPECT_EQ(Get32(info, 8), 0x00010000u) << "file version 1.0";
        EXPECT_EQ(Get32(info, 12), 0x0000000Eu) << "file version .0.14";
    }
    // A binary value counted in bytes: one language and code page pair of 16 bits each, the same
    // pair that names the string table.
    const auto translation = Query(block, u"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation);
    ASSERT_EQ(translation->length, 4u);
    const ByteVector pair(translation->data, translation->data + 4);
    EXPECT_EQ(Get16(pair, 0), 0x0C09u);
    EXPECT_EQ(Get16(pair, 2), 0x04E4u);
}

TEST(VersionInfo, CopiesOnlyIntoABufferThatHoldsItAll) {
    const UString file = FixturePath("au_english.dll");
    const std::uint32_t size = platform::GetFileVersionInfoSize(file);
    ASSERT_GT(size, 0u);
    // The 8 spare bytes, prefilled, show whether anything is written beyond the reported size.
    ByteVector buffer(size + 8, std::byte{0xCD});

    // One byte short fails and writes nothing at all, not even a partial copy.
    EXPECT_FALSE(platform::GetFileVersionInfo(file, size - 1, buffer.data()));
    EXPECT_TRUE(std::ranges::all_of(buffer, [](std::byte b) { return b == std::byte{0xCD}; })) << "left untouched";

    ASSERT_TRUE(platform::GetFileVersionInfo(file, size + 8, buffer.data()));
    // The block's first 16-bit field is the root's length, which must fit within what was copied.
    EXPECT_LE(Get16(buffer, 0), size) << "the root ends inside what was copied";
    EXPECT_TRUE(std::all_of(buffer.begin() + size, buffer.end(), [](std::byte b) { return b == std::byte{0xCD}; }));
    EXPECT_EQ(QueryText(buffer, kFileVersion), u"1.0.0.14");
}

class VersionInfoFiles : public PrefixTest {};

TEST_F(VersionInfoFiles, FilesWithoutVersionDataGiveNothing) {
    WriteWholeFile(prefix_.path() / "empty.dll", "");
    WriteWholeFile(prefix_.path() / "text.txt", "MZ but not much else");
    // A PE without resources, one whose only resource is of another type, a file that does not
    // exist, a folder, an empty file, and a text file that begins with MZ.
    const fs::path cases[] = {
        Fixtures() / "no_resources.dll",
        Fixtures() / "other_resource.dll",
        Fixtures() / "missing.dll",
        Fixtures(),
        prefix_.path() / "empty.dll",
        prefix_.path() / "text.txt",
    };
    for (const fs::path& path : cases) {
        const UString name = FromUtf8(path.string());
        std::byte buffer[64];
        std::ranges::fill(buffer, std::byte{0xCD});
        EXPECT_EQ(platform::GetFileVersionInfoSize(name), 0u) << path;
        EXPECT_FALSE(platform::GetFileVersionInfo(name, sizeof buffer, buffer)) << path;
        EXPECT_TRUE(std::ranges::all_of(buffer, [](std::byte b) { return b == std::byte{0xCD}; })) << path;
    }
}

// The C: drive maps into the prefix, so the Windows path below reads the copy made in
// prefix_.Drive('c').
TEST_F(VersionInfoFiles, ReadsAFileNamedByItsWindowsPath) {
    const fs::path folder = prefix_.Drive('c') / "Program Files" / "Vorl";
    fs::create_directories(folder);
    fs::copy_file(Fixtures() / "au_english.dll", folder / "plugin.dll");
    const ByteVector block = LoadBlock(u"C:\\Program Files\\Vorl\\plugin.dll");
    EXPECT_EQ(QueryText(block, kFileVersion), u"1.0.0.14");
}

// The program named by VORL_UPDATER_PATH carries the same two versions as au_english.dll but no
// CompanyName or ProductName.
TEST(VersionInfo, TheUpdaterCarriesItsOwnVersion) {
    const ByteVector block = LoadBlock(FromUtf8(VORL_UPDATER_PATH));
    ASSERT_FALSE(block.empty()) << "no version data in " << VORL_UPDATER_PATH;
    EXPECT_EQ(QueryText(block, kFileVersion), u"1.0.0.14");
    EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\0C0904E4\\ProductVersion"), u"1.0.0.0");
    EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\0C0904E4\\CompanyName"), std::nullopt);
    EXPECT_EQ(QueryText(block, u"\\StringFileInfo\\0C0904E4\\ProductName"), std::nullopt);
    const auto fixed = Query(block, u"\\");
    ASSERT_TRUE(fixed);
    const ByteVector info(fixed->data, fixed->data + fixed->length);
    EXPECT_EQ(Get32(info, 8), 0x00010000u);
    EXPECT_EQ(Get32(info, 12), 0x0000000Eu);
}

// ---- Hostile PE files ----

constexpr std::uint32_t kSubdirectory = 0x80000000;  // high bit of a resource entry's target

// Where the parts of the resource tree sit in a PE32 fixture with a single resource, found as a
// loader finds them, so that a test can break one part at a time.
struct PeLayout {
    // Each field is a byte offset into the file, except dataSize.
    std::size_t peHeader;
    std::size_t resourceDirectory;  // the data directory's {RVA, size}
    // The root resource directory, from which every entry's target is counted.
    std::size_t root;
    std::size_t typeEntry;
    std::size_t nameDirectory;
    std::size_t languageDirectory;
    std::size_t languageEntry;
    std::size_t dataEntry;  // {RVA, size, code page, reserved}
    std::size_t data;
    std::size_t dataSize;
};

// The PE header's offset is at 0x3C; the optional header follows its 4-byte signature and 20-byte
// file header. In a PE32 optional header the data directories start at 96, 8 bytes each, and the
// resource directory is the third, hence 96 + 2 * 8.
PeLayout LocatePe32(const ByteVector& image) {
    PeLayout l{};
    l.peHeader = Get32(image, 0x3C);
    const std::size_t optional = l.peHeader + 24;
    l.resourceDirectory = optional + 96 + 2 * 8;
    const std::uint32_t rva = Get32(image, l.resourceDirectory);
    std::size_t sectionAddress = 0;
    std::size_t sectionOffset = 0;
    // Section headers follow the optional header, whose size is at peHeader + 20; the count is at
    // peHeader + 6 and each header is 40 bytes.
    const std::size_t sections = optional + Get16(image, l.peHeader + 20);
    for (std::size_t i = 0; i < Get16(image, l.peHeader + 6); ++i) {
        const std::size_t header = sections + 40 * i;
        // The section whose virtual range, from its address at 12 for its size at 16, holds the
        // RVA; its file offset is at 20.
        if (rva >= Get32(image, header + 12) && rva - Get32(image, header + 12) < Get32(image, header + 16)) {
            sectionAddress = Get32(image, header + 12);
            sectionOffset = Get32(image, header + 20);
        }
    }
    // Maps an RVA by its section's shift: RVA 0x3010 in a section at 0x3000 stored at file offset
    // 0x800 lands at 0x810.
    const auto fileOffset = [&](std::uint32_t address) { return sectionOffset + (address - sectionAddress); };
    l.root = fileOffset(rva);
    // A directory has a 16-byte header before its 8-byte entries; an entry's second word is an
    // offset from the root, whose high bit marks a subdirectory.
    l.typeEntry = l.root + 16;
    l.nameDirectory = l.root + (Get32(image, l.typeEntry + 4) & ~kSubdirectory);
    // The target of the name directory's first entry.
    l.languageDirectory = l.root + (Get32(image, l.nameDirectory + 16 + 4) & ~kSubdirectory);
    l.languageEntry = l.languageDirectory + 16;
    // The language entry's target has no high bit and leads to a data entry, whose first word is
    // an RVA rather than an offset in the tree.
    l.dataEntry = l.root + Get32(image, l.languageEntry + 4);
    l.data = fileOffset(Get32(image, l.dataEntry));
    l.dataSize = Get32(image, l.dataEntry + 4);
    return l;
}

class HostilePe : public PrefixTest {
protected:
    void SetUp() override {
        // The fixture must match what LocatePe32 assumes, starting with the PE signature, so that
        // each case below fails only through its own change.
        ASSERT_EQ(Get32(good_, layout_.peHeader), 0x00004550u);
        // The root's first entry must be type 16, which the message calls RT_VERSION.
        ASSERT_EQ(Get32(good_, layout_.typeEntry), 16u) << "the fixture's only resource type is RT_VERSION";
        // The data starts with wLength, wValueLength and wType, so its key sits 6 bytes in.
        ASSERT_EQ(Find16(good_, u"VS_VERSION_INFO"), layout_.data + 6);
        // The parser must return exactly those bytes, in place inside the image.
        const vr::Bytes found = vr::FindVersionData(good_);
        ASSERT_EQ(found.data(), good_.data() + layout_.data);
        ASSERT_EQ(found.size(), layout_.dataSize);
    }

    // Through the file calls and straight through the parser, on an exactly sized copy.
    void ExpectNoVersion(const ByteVector& image) {
        const fs::path path = prefix_.path() / "hostile.dll";
        WriteWholeFile(path, ToString(image));
        const UString name = FromUtf8(path.string());
        std::byte buffer[64];
        std::ranges::fill(buffer, std::byte{0xCD});
        EXPECT_EQ(platform::GetFileVersionInfoSize(name), 0u);
        EXPECT_FALSE(platform::GetFileVersionInfo(name, sizeof buffer, buffer));
        EXPECT_TRUE(std::ranges::all_of(buffer, [](std::byte b) { return b == std::byte{0xCD}; }));
        EXPECT_TRUE(vr::FindVersionData(image).empty());
    }

    // good_ is declared before layout_, so it is filled before layout_ is computed from it.
    const ByteVector good_ = ReadFixture("au_english.dll");
    const PeLayout layout_ = LocatePe32(good_);
};

TEST_F(HostilePe, TruncatedBeforeTheEndOfTheDataHasNone) {
    const std::size_t dataEnd = layout_.data + layout_.dataSize;
    // Every shorter length goes through the parser alone; a few chosen lengths also go through the
    // file calls.
    for (std::size_t length = 0; length < dataEnd; ++length) {
        const ByteVector cut(good_.begin(), good_.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_TRUE(vr::FindVersionData(cut).empty()) << "cut at " << length;
    }
    // Cuts inside the DOS header, inside the PE header, inside the root directory, and one byte
    // before the data ends.
    for (const std::size_t length : {std::size_t{2}, layout_.peHeader + 30, layout_.root + 20, dataEnd - 1}) {
        SCOPED_TRACE(length);
        ExpectNoVersion(ByteVector(good_.begin(), good_.begin() + static_cast<std::ptrdiff_t>(length)));
    }
}

TEST_F(HostilePe, BrokenOffsetsAndLinksGiveNone) {
    const PeLayout& l = layout_;
    // Read from the sound image so that a case can change only the subdirectory bit of a target.
    const std::uint32_t typeTarget = Get32(good_, l.typeEntry + 4);
    const std::uint32_t languageTarget = Get32(good_, l.languageEntry + 4);
    const auto nameDirectory = static_cast<std::uint32_t>(l.nameDirectory - l.root);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
        unsigned width;
    };
    // "no resource data directory" sets NumberOfRvaAndSizes, at optional header offset 92, to 2,
    // which leaves out the third entry, the resources.
    const Case cases[] = {
        {"PE header offset outside the file", 0x3C, 0xFFFFFFF0, 4},
        {"unknown optional header magic", l.peHeader + 24, 0x10C, 2},
        {"no resource data directory", l.peHeader + 24 + 92, 2, 4},
        {"optional header too short for it", l.peHeader + 20, 100, 2},
        {"section table past the end", l.peHeader + 6, 0xFFFF, 2},
        {"resource RVA in no section", l.resourceDirectory, 0x7FFFFFF0, 4},
        {"resource directory of size 0", l.resourceDirectory + 4, 0, 4},
        {"more directory entries than the tree holds", l.root + 14, 0xFFFF, 2},
        {"type entry pointing at its own directory", l.typeEntry + 4, kSubdirectory, 4},
        {"name entry pointing at its own directory", l.nameDirectory + 20, kSubdirectory | nameDirectory, 4},
        {"type entry leading to data", l.typeEntry + 4, typeTarget & ~kSubdirectory, 4},
        {"language entry leading to a directory", l.languageEntry + 4, languageTarget | kSubdirectory, 4},
        {"subdirectory outside the tree", l.typeEntry + 4, 0x8FFFFFF0, 4},
        {"data entry outside the tree", l.languageEntry + 4, 0x0FFFFFF0, 4},
        {"data RVA outside the file", l.dataEntry, 0xFFFFFF00, 4},
        {"data larger than its section", l.dataEntry + 4, 0x10000, 4},
        {"data of size 0", l.dataEntry + 4, 0, 4},
        {"root wLength larger than the data", l.data, static_cast<std::uint32_t>(l.dataSize + 4), 2},
        {"root wLength shorter than a node", l.data, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteVector image = good_;
        // Each case writes one field into a fresh copy of the sound image.
        PutLittle(image, c.at, c.value, c.width);
        ExpectNoVersion(image);
    }
}

// A resource directory at offset `at` of the tree, its entries {name or ID, target} after it.
void PutDirectory(ByteVector& image, std::size_t at, std::uint16_t named,
                  std::initializer_list<std::pair<std::uint32_t, std::uint32_t>> entries) {
    // The 16-byte header is zeroed; the count of named entries goes at 12 and of ID entries at 14,
    // named entries first, so named 1 with two entries gives 1 and 1.
    std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(at), 16, std::byte{0});
    Put16(image, at + 12, named);
    Put16(image, at + 14, static_cast<std::uint16_t>(entries.size() - named));
    std::size_t entry = at + 16;
    for (const auto& [name, target] : entries) {
        Put32(image, entry, name);
        Put32(image, entry + 4, target);
        entry += 8;
    }
}

TEST_F(HostilePe, AnRtVersionEntryLeadingBackToItsDirectoryIsNotFollowed) {
    // The root's first entry, a named type, leads to a language directory. Were RT_VERSION's entry
    // followed back to the root, the root would pass for the name directory and that first entry's
    // data for the version's.
    constexpr std::uint32_t languages = 0x240, names = 0x260, dataEntry = 0x280;  // after the data
    ByteVector image = good_;
    // The resource directory's size grows to 0x400 so that the new parts, from 0x240 to the data
    // entry's end at 0x290, lie inside the tree.
    Put32(image, layout_.resourceDirectory + 4, 0x400);
    // The fixture's data entry is copied to 0x280, so the rebuilt tree still leads to the same
    // version bytes.
    std::copy_n(good_.begin() + static_cast<std::ptrdiff_t>(layout_.dataEntry), 16,
                image.begin() + static_cast<std::ptrdiff_t>(layout_.root + dataEntry));
    PutDirectory(image, layout_.root + languages, 0, {{0x0C09, dataEntry}});
    PutDirectory(image, layout_.root + names, 0, {{1, kSubdirectory | languages}});
    // The root gets one named entry, its name at 0x2A0 with the high bit, leading to the
    // languages, then ID 16 leading to the name directory.
    PutDirectory(image, layout_.root, 1,
                 {{kSubdirectory | 0x2A0, kSubdirectory | languages}, {16, kSubdirectory | names}});
    ASSERT_EQ(vr::FindVersionData(image).size(), layout_.dataSize) << "the rebuilt tree itself is sound";

    // root + 16 + 8 + 4 is the second root entry's target, RT_VERSION's; pointing it at offset 0
    // with the subdirectory bit leads back to the root.
    Put32(image, layout_.root + 16 + 8 + 4, kSubdirectory);
    ExpectNoVersion(image);
}

// ---- Hostile blocks: the tree walk of VerQueryValue ----

// A node starts with wLength, wValueLength and wType just before its key.
std::size_t NodeWithKey(const ByteVector& block, std::u16string_view key) { return Find16(block, key) - 6; }

class HostileBlock : public ::testing::Test {
protected:
    // The unbroken block must read, so a case's nullopt comes from its own change.
    void SetUp() override { ASSERT_EQ(QueryText(block_, kFileVersion), u"1.0.0.14"); }

    ByteVector block_ = LoadBlock(FixturePath("au_english.dll"));
};

TEST_F(HostileBlock, NodesThatBreakTheirBoundsLeadNowhere) {
    // Returns a change to one 16-bit header field of the node with that key: 0 is wLength, 2 is
    // wValueLength.
    const auto setField = [](std::u16string_view key, std::size_t field, std::uint16_t value) {
        return [=](ByteVector& b) { Put16(b, NodeWithKey(b, key) + field, value); };
    };
    struct Case {
        const char* what;
        std::function<void(ByteVector&)> breakIt;
    };
    const Case cases[] = {
        {"a String longer than the block", setField(u"FileVersion", 0, 0xFFF0)},
        {"a String reaching one byte past its table",
         [](ByteVector& b) {
             const std::size_t table = NodeWithKey(b, u"0C0904E4");
             const std::size_t node = NodeWithKey(b, u"FileVersion");
             // The length is set to end one byte past the table: the table's end, table + its
             // wLength, less the node's start, plus 1.
             Put16(b, node, static_cast<std::uint16_t>(table + Get16(b, table) - node + 1));
         }},
        {"a String too short for its key", setField(u"FileVersion", 0, 10)},
        {"a String of length 0", setField(u"FileVersion", 0, 0)},
        {"a String whose value runs past it", setField(u"FileVersion", 2, 0x7FFF)},
        {"a table longer than StringFileInfo", setField(u"0C0904E4", 0, 0xFFF0)},
        {"a sibling before it of length 0", setField(u"CompanyName", 0, 0)},
    };
    for (const Case& c : cases) {
        ByteVector block = block_;
        c.breakIt(block);
        EXPECT_EQ(QueryText(block, kFileVersion), std::nullopt) << c.what;
    }
}

TEST_F(HostileBlock, ARootShorterThanANodeHoldsNothing) {
    // A wLength of 4 is shorter than the 6-byte header, so not even the root's key fits.
    Put16(block_, 0, 4);
    EXPECT_EQ(Query(block_, u"\\"), std::nullopt);
    EXPECT_EQ(Query(block_, kFileVersion), std::nullopt);
}

TEST_F(HostileBlock, AnEmptyValueIsFoundWithLengthZero) {
    const std::size_t node = NodeWithKey(block_, u"FileVersion");
    // With wValueLength 0 the value is still found, pointing where the text starts.
    Put16(block_, node + 2, 0);
    const auto found = Query(block_, kFileVersion);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->length, 0u);
    EXPECT_EQ(found->data, block_.data() + Find16(block_, u"1.0.0.14")) << "still where the value starts";
    EXPECT_EQ(QueryText(block_, u"\\StringFileInfo\\0C0904E4\\ProductName"), u"Vorl Test Product")
        << "the next sibling is still found after it";
}

TEST_F(HostileBlock, ABinaryStringTableValueCountsTheWholeCharactersOfItsBytes) {
    const std::size_t node = NodeWithKey(block_, u"FileVersion");
    // wType 0 marks the value binary, so wValueLength counts bytes and 7 bytes hold 7 / 2 = 3
    // whole characters.
    Put16(block_, node + 2, 7);
    Put16(block_, node + 4, 0);
    const auto found = Query(block_, kFileVersion);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->length, 3u) << "7 bytes hold three whole characters";
    EXPECT_EQ(found->data, block_.data() + Find16(block_, u"1.0.0.14"));
    EXPECT_EQ(Query(block_, u"\\VarFileInfo\\Translation")->length, 4u) << "binary elsewhere still counts bytes";
}

TEST_F(HostileBlock, AKeyThatFillsItsNodeLeavesAnEmptyValueAtItsEnd) {
    // 6 header bytes plus 16 characters of 2 bytes make 38.
    constexpr std::uint16_t kRootOnly = 6 + 2 * 16;  // header and "VS_VERSION_INFO", NUL included
    ByteVector root(block_.begin(), block_.begin() + kRootOnly);
    Put16(root, 0, kRootOnly);
    // No value; the node ends right after its key.
    Put16(root, 2, 0);
    const auto found = Query(root, u"\\");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->length, 0u);
    // The value's place would round 38 up to the 4-byte boundary at 40, two bytes past the block;
    // it is reported at 38, the end.
    EXPECT_EQ(found->data, root.data() + root.size()) << "not past the block, where alignment would put it";
}

// ---- The ELF section ----

struct ElfShape {
    int bits;
    bool bigEndian;
};

// A small ELF file: the null section, `name` holding content, and the section-name table, with
// the section headers last.
ByteVector MakeElf(ElfShape shape, std::string_view name, const ByteVector& content, std::uint32_t type = 1) {
    // Laid out as the ELF header (52 or 64 bytes), the content, the name table, then three section
    // headers at an 8-byte boundary; the type defaults to 1, SHT_PROGBITS.
    const bool wide = shape.bits == 64;
    const std::size_t headerSize = wide ? 64 : 52;
    const std::size_t entrySize = wide ? 64 : 40;
    const std::string names = std::string(1, '\0') + std::string(name) + '\0' + ".shstrtab" + '\0';
    const std::size_t namesAt = headerSize + content.size();
    // Rounded up to 8: a name table ending at 187 puts the headers at 192.
    const std::size_t sectionsAt = (namesAt + names.size() + 7) & ~std::size_t{7};
    ByteVector elf(sectionsAt + 3 * entrySize);
    const auto put = [&](std::size_t at, std::uint64_t value, unsigned width) {
        for (unsigned i = 0; i < width; ++i) {
            // Writes the value lowest byte first, or highest first for big-endian.
            elf[at + (shape.bigEndian ? width - 1 - i : i)] = std::byte(value >> (8 * i));
        }
    };
    const unsigned word = wide ? 8 : 4;
    // The magic, then the class (1 for 32-bit, 2 for 64-bit), the byte order (1 little, 2 big) and
    // version 1.
    std::memcpy(elf.data(), "\x7F" "ELF", 4);
    elf[4] = std::byte(wide ? 2 : 1);
    elf[5] = std::byte(shape.bigEndian ? 2 : 1);
    elf[6] = std::byte{1};
    // e_shoff, e_shentsize, e_shnum of 3 and e_shstrndx of 2, at their offsets for each class.
    put(wide ? 0x28 : 0x20, sectionsAt, word);
    put(wide ? 0x3A : 0x2E, entrySize, 2);
    put(wide ? 0x3C : 0x30, 3, 2);
    put(wide ? 0x3E : 0x32, 2, 2);
    std::memcpy(elf.data() + headerSize, content.data(), content.size());
    std::memcpy(elf.data() + namesAt, names.data(), names.size());
    // sh_name and sh_type come first, then sh_offset and sh_size at the class's offsets; the other
    // fields, and all of section 0, stay zero.
    const auto section = [&](std::size_t index, std::uint32_t nameAt, std::uint32_t sectionType, std::size_t at,
                             std::size_t size) {
        const std::size_t h = sectionsAt + index * entrySize;
        put(h, nameAt, 4);
        put(h + 4, sectionType, 4);
        put(h + (wide ? 0x18 : 0x10), at, word);
        put(h + (wide ? 0x20 : 0x14), size, word);
    };
    section(1, 1, type, headerSize, content.size());
    // The name table holds a NUL, the name, a NUL and ".shstrtab", so ".shstrtab" starts at
    // name.size() + 2; type 3 is SHT_STRTAB.
    section(2, static_cast<std::uint32_t>(name.size() + 2), 3, namesAt, names.size());
    return elf;
}

class VersionElf : public ::testing::Test {
protected:
    const ByteVector version_ = LoadBlock(FixturePath("au_english.dll"));
};

TEST_F(VersionElf, FindsTheSectionInEveryClassAndByteOrder) {
    for (const ElfShape shape : {ElfShape{32, false}, ElfShape{64, false}, ElfShape{32, true}, ElfShape{64, true}}) {
        SCOPED_TRACE(testing::Message() << shape.bits << (shape.bigEndian ? " big" : " little"));
        const ByteVector elf = MakeElf(shape, vr::kElfSection, version_);
        const vr::Bytes found = vr::FindVersionData(elf);
        ASSERT_EQ(found.size(), version_.size());
        EXPECT_TRUE(std::ranges::equal(found, version_));
        // The parser under VerQueryValue, run on the found bytes, gives the same 9-character
        // FileVersion as the PE path.
        const auto value = vr::QueryValue(vr::RootBlock(found), kFileVersion);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->length, 9u);
    }
}

TEST_F(VersionElf, OtherSectionsAndBrokenTablesGiveNone) {
    const ElfShape shape{64, false};
    // One character short, one longer, another case, and an empty name.
    for (std::string_view name : {".vorl.versio", ".vorl.versions", ".VORL.VERSION", ""}) {
        EXPECT_TRUE(vr::FindInElf(MakeElf(shape, name, version_)).empty()) << name;
    }
    EXPECT_TRUE(vr::FindInElf(MakeElf(shape, vr::kElfSection, version_, 8)).empty()) << "SHT_NOBITS has no bytes";

    const ByteVector good = MakeElf(shape, vr::kElfSection, version_);
    // e_shoff, read as its low 32 bits, which is enough for a file this small.
    const std::size_t sections = Get32(good, 0x28);
    // The header of section 1, the one holding the version block.
    const std::size_t versionHeader = sections + 64;
    const auto set = [](std::size_t at, std::uint64_t value, unsigned width) {
        return [=](ByteVector& b) { PutLittle(b, at, value, width); };
    };
    struct Case {
        const char* what;
        std::function<void(ByteVector&)> breakIt;
    };
    const Case cases[] = {
        {"section headers past the end", set(0x28, good.size() - 64, 8)},
        {"section headers at 0", set(0x28, 0, 8)},
        {"more sections than the file holds", set(0x3C, 0xFFFF, 2)},
        {"section header entries too small", set(0x3A, 16, 2)},
        {"name table index out of range", set(0x3E, 3, 2)},
        {"name table index in section 0 out of range",
         [=](ByteVector& b) {
             // 0xFFFF makes the name table's index come from section 0's sh_link, at 0x28 of its
             // header.
             PutLittle(b, 0x3E, 0xFFFF, 2);
             PutLittle(b, sections + 0x28, 3, 4);
         }},
        {"name past the name table", set(versionHeader, 0x7FFFFFFF, 4)},
        {"section offset past the end", set(versionHeader + 0x18, good.size() + 1, 8)},
        {"section size past the end", set(versionHeader + 0x20, ~std::uint64_t{0}, 8)},
        {"section count in section 0 too large",
         [=](ByteVector& b) {
             // An e_shnum of 0 makes the count come from section 0's sh_size, at 0x20 of its
             // header.
             PutLittle(b, 0x3C, 0, 2);
             PutLittle(b, sections + 0x20, ~std::uint64_t{0}, 8);
         }},
    };
    for (const Case& c : cases) {
        ByteVector elf = good;
        c.breakIt(elf);
        EXPECT_TRUE(vr::FindInElf(elf).empty()) << c.what;
    }
}

TEST_F(VersionElf, CountsKeptInSectionZeroAreFollowed) {
    ByteVector elf = MakeElf({64, false}, vr::kElfSection, version_);
    const std::size_t sections = Get32(elf, 0x28);
    PutLittle(elf, 0x3C, 0, 2);                 // e_shnum: see section 0's sh_size
    PutLittle(elf, sections + 0x20, 3, 8);
    PutLittle(elf, 0x3E, 0xFFFF, 2);            // e_shstrndx: see section 0's sh_link
    PutLittle(elf, sections + 0x28, 2, 4);
    // With both counts taken from section 0, the section is still found whole.
    EXPECT_EQ(vr::FindInElf(elf).size(), version_.size());
}

TEST_F(VersionElf, TruncatedAnywhereHasNone) {
    // Between them the two shapes cover both classes and both byte orders.
    for (const ElfShape shape : {ElfShape{32, false}, ElfShape{64, true}}) {
        const ByteVector elf = MakeElf(shape, vr::kElfSection, version_);
        for (std::size_t length = 0; length < elf.size(); ++length) {
            const ByteVector cut(elf.begin(), elf.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_TRUE(vr::FindVersionData(cut).empty()) << shape.bits << " bits, cut at " << length;
        }
    }
}

}  // namespace
