/*
 * Checks that platform::WriteFileFrom replaces an existing file, named by a drive-letter path
 * under the test prefix, with the pieces its callback writes in order, and that a missing folder
 * throws EFCreateError before the callback is ever called.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "base/exception.h"
#include "platform/files.h"
#include "support/temp_prefix.h"

namespace {

class WriteFileFrom : public PrefixTest {};

TEST_F(WriteFileFrom, ReplacesTheFileWithThePiecesInOrder) {
    WriteWholeFile(prefix_.Drive('d') / "dl/plx.exe", "an older and longer build");
    platform::WriteFileFrom(u"D:\\dl\\plx.exe", [](const platform::FilePieceWriter& write) {
        // The empty middle piece adds nothing, so the file holds exactly "MZnew" and none of the
        // longer old content remains.
        for (const char* piece : {"MZ", "", "new"}) write(std::as_bytes(std::span(piece, std::strlen(piece))));
    });
    EXPECT_EQ(ReadWholeFile(prefix_.path() / "drive_d/dl/plx.exe"), "MZnew");
}

TEST_F(WriteFileFrom, MissingFolderFailsBeforeAnyPieceIsAsked) {
    bool asked = false;
    EXPECT_THROW(platform::WriteFileFrom(u"D:\\missing\\plx.exe", [&](const platform::FilePieceWriter&) { asked = true; }),
                 EFCreateError);
    EXPECT_FALSE(asked);
}

}  // namespace
