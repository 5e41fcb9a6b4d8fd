/*
 * Checks the file helpers that documents use. ReadDocument refuses anything that is not a regular
 * file or is over a byte limit, and the test pins the exact message for each refusal. ReadAll
 * returns every byte of regular files, including kernel files that report no size. WriteAtomically
 * replaces a file and removes temporary files that earlier saves of the same target left behind.
 * IsTemporaryFileOf tells those temporary names apart from other names.
 */
#include "platform/FileIo.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>

using namespace velquist;

namespace {

void writeText(const std::filesystem::path& path, const std::string& text)
{
    // Binary mode, so the text reaches the file byte for byte with no newline translation.
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(FileIo, ReadDocumentTakesRegularFilesUpToTheLimit)
{
    test::TempDir dir;
    writeText(dir / "ten", "0123456789");
    // A FIFO that nobody writes to would block any read that waits for data, so it has to be
    // rejected by its type before reading.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder");
    struct Case {
        const char* what;
        std::filesystem::path path;
        // The largest size accepted, in bytes: the 10-byte file passes with a limit of 10 and
        // fails with 9.
        std::uintmax_t limit;
        std::string error; // empty: read
    };
    // Error texts are compared whole: a refused type reads "it is not a regular file", and a
    // missing file carries the system's error text.
    const Case cases[] = {
        {"at the limit", dir / "ten", 10, ""},
        {"one byte over", dir / "ten", 9,
         "Cannot open " + (dir / "ten").string() + ": it is larger than a document of this kind can be (9 bytes)"},
        {"a device that never ends", "/dev/zero", 1000, "Cannot open /dev/zero: it is not a regular file"},
        {"a pipe nobody writes to", dir / "pipe", 1000,
         "Cannot open " + (dir / "pipe").string() + ": it is not a regular file"},
        {"a folder", dir / "folder", 1000, "Cannot open " + (dir / "folder").string() + ": it is not a regular file"},
        {"nothing there", dir / "missing", 1000,
         "Cannot open " + (dir / "missing").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto data = FileIo::ReadDocument(c.path, c.limit, error);
        if (c.error.empty()) {
            ASSERT_TRUE(data) << error;
            EXPECT_EQ(data->size(), 10u);
        } else {
            EXPECT_FALSE(data);
            EXPECT_EQ(error, c.error);
        }
    }
    // ReadAll takes no limit, yet it still refuses /dev/zero and the FIFO.
    EXPECT_FALSE(FileIo::ReadAll("/dev/zero")) << "whole-file reads take regular files only";
    EXPECT_FALSE(FileIo::ReadAll(dir / "pipe"));
}

TEST(FileIo, SavingClearsTemporaryFilesThatKilledSavesLeft)
{
    test::TempDir dir;
    const auto target = dir / "SITE.T3X";
    writeText(target, "old");
    writeText(dir / ".SITE.T3X.vqsave-a1B2c3", "cut short"); // as a killed save leaves it
    // The .backup file and the other document's temporary file must survive; only names that match
    // this target's temporary pattern are removed.
    writeText(dir / ".SITE.T3X.backup", "not ours");
    writeText(dir / ".OTHER.T3X.vqsave-a1B2c3", "another document's");
    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    std::string error;
    ASSERT_TRUE(FileIo::WriteAtomically(target, bytes, &error)) << error;

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // Sorted because directory_iterator lists entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".OTHER.T3X.vqsave-a1B2c3", ".SITE.T3X.backup", "SITE.T3X"}));
    EXPECT_EQ(FileIo::ReadAll(target), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST(FileIo, TemporaryFileNames)
{
    struct Case {
        const char* name;
        bool ours;
    };
    // A temporary name is a dot, the target name, ".vqsave-" and exactly six letters or digits.
    // Five or seven characters, a hyphen among the six, or a different target name all fail.
    const Case cases[] = {
        {".SITE.T3X.vqsave-Ab12Cd", true},  {".SITE.T3X.vqsave-Ab12C", false}, {".SITE.T3X.vqsave-Ab12Cde", false},
        {".SITE.T3X.vqsave-Ab-2Cd", false}, {".SITE.T3X.backup", false},       {".SITE.T3XX.vqsave-Ab12Cd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileIo::IsTemporaryFileOf(c.name, "SITE.T3X"), c.ours) << c.name;
}

TEST(FileIo, WholeFileReadsGiveEveryByte)
{
    test::TempDir dir;
    struct Case {
        const char* what;
        std::size_t size;
    };
    // 200001 bytes exceeds one read buffer, so ReadAll has to loop; cycling through 23 letters
    // makes a dropped or repeated chunk visible.
    const Case cases[] = {{"empty", 0}, {"one byte", 1}, {"larger than one read buffer", 200001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text(c.size, '\0');
        for (std::size_t i = 0; i < c.size; ++i)
            text[i] = char('a' + i % 23);
        writeText(dir / "file", text);
        const auto data = FileIo::ReadAll(dir / "file");
        ASSERT_TRUE(data);
        EXPECT_EQ(std::string(data->begin(), data->end()), text);
    }
    // A kernel file says it has no size and still has content.
    const auto status = FileIo::ReadAll("/proc/self/status");
    ASSERT_TRUE(status);
    EXPECT_NE(std::string(status->begin(), status->end()).find("Pid:"), std::string::npos);
}
