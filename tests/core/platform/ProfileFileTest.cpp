/*
 * Checks ProfileFile, a sectioned key=value settings file. Reading a missing file gives the
 * caller's default and creates nothing, and section and key names match without regard to case. A
 * write changes only the line it affects, keeping comments, blank lines and CRLF endings, and
 * WriteStrings produces the same file as one WriteString per entry. The tests also pin how GetInt
 * and GetString treat quoted, signed and non-numeric values. The last test checks that a failed
 * WriteAtomically leaves only the original file in the folder.
 */
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace velquist;

namespace {

std::string slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    // Reads the file as raw bytes, so CR characters stay visible to the comparisons.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const std::filesystem::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

} // namespace

TEST(ProfileFile, MissingFileGivesDefaultsAndFirstWriteCreatesIt)
{
    test::TempDir dir;
    // The "sub" folder does not exist yet, so the first write has to create it.
    ProfileFile ini(dir / "sub" / "VQ3X.INI");
    EXPECT_EQ(ini.GetString("Comm", "COM1", "38400,N,8,1"), "38400,N,8,1");
    EXPECT_EQ(ini.GetInt("General", "Color", 1), 1);
    EXPECT_FALSE(std::filesystem::exists(ini.path())) << "reading creates nothing";

    ASSERT_TRUE(ini.WriteString("Comm", "COM1", "9600,E,7,1"));
    // Lines the writer adds end with LF only.
    EXPECT_EQ(slurp(ini.path()), "[Comm]\nCOM1=9600,E,7,1\n");
    EXPECT_EQ(ini.GetString("Comm", "COM1", ""), "9600,E,7,1");
}

TEST(ProfileFile, NamesAreCaseInsensitiveAndOtherContentIsKept)
{
    test::TempDir dir;
    const auto path = dir / "VQ3X.INI";
    // CRLF endings, a comment, spaces around "=" and a lower-case [comm] section all test that
    // existing text is kept as it stands.
    put(path, "; technician's notes\r\n[General]\r\nColor = 0\r\n\r\n[comm]\r\ncom2=1200,N,8,2\r\n; keep "
              "me\r\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n");
    ProfileFile ini(path);

    EXPECT_EQ(ini.GetInt("GENERAL", "color", 1), 0);
    EXPECT_EQ(ini.GetString("Comm", "COM2", ""), "1200,N,8,2");

    ASSERT_TRUE(ini.WriteString("COMM", "Com2", "600,O,7,1")); // replaced where it stands
    ASSERT_TRUE(ini.WriteString("Comm", "COM3", "38400,N,8,1")); // added at the end of its section
    ASSERT_TRUE(ini.WriteString("Settings", "WindowPos", "0,1,2")); // new section at the end
    // The replaced key takes the writer's spelling, Com2, and keeps its place and its CRLF. COM3
    // goes after the section's last non-blank line, past the comment and before the blank line,
    // ending in LF. [Settings] is appended after the file's last line.
    EXPECT_EQ(slurp(path),
              "; technician's notes\r\n[General]\r\nColor = 0\r\n\r\n[comm]\r\nCom2=600,O,7,1\r\n; keep me\r\n"
              "COM3=38400,N,8,1\n\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n[Settings]\nWindowPos=0,1,2\n");
}

TEST(ProfileFile, ABatchWritesWhatTheSameWritesOneByOneWould)
{
    test::TempDir dir;
    const std::string start = "; notes\r\n[General]\r\nColor = 0\r\n\r\n[Recent File List]\r\nFile1=A.T3X\r\n";
    const std::vector<ProfileFile::Setting> batch = {
        {"Recent File List", "File1", "B.T3X"}, // replaced where it stands
        {"recent file list", "File2", "A.T3X"}, // added to its section
        {"Settings", "WindowPos", "1,2"}, // a new section
        {"Settings", "WindowPos", "3,4"}, // the later write of a key wins
        {"General", "ToolTips", "1"},
    };
    put(dir / "one.ini", start);
    put(dir / "batch.ini", start);
    ProfileFile one(dir / "one.ini");
    for (const auto& s : batch)
        ASSERT_TRUE(one.WriteString(s.section, s.key, s.value));
    ASSERT_TRUE(ProfileFile(dir / "batch.ini").WriteStrings(batch));
    // A byte comparison: the batch must place replaced keys, added keys and new sections exactly
    // as successive writes would.
    EXPECT_EQ(slurp(dir / "batch.ini"), slurp(dir / "one.ini"));
    // WindowPos is written twice in one batch; the later value is kept.
    EXPECT_EQ(ProfileFile(dir / "batch.ini").GetString("Settings", "WindowPos", ""), "3,4");
}

TEST(ProfileFile, ValueForms)
{
    test::TempDir dir;
    const auto path = dir / "VQ3X.INI";
    // Section B also has a key "neg", which shows that lookups in A stay inside section A.
    put(path, "[A]\nquoted=\"  x y \"\nneg=-12abc\nplus=+7\nword=abc\nempty=\nlong=0123456789ABCDEFXYZ\n[B]\nneg=5\n");
    ProfileFile ini(path);
    struct Case {
        const char* key;
        int asInt;
        const char* asString;
    };
    // GetInt reads a leading signed number and stops at the first non-digit, so "-12abc" gives -12
    // and "abc" gives 0. An empty value also gives 0; only a missing key gives the default 99.
    // GetString strips the quotes but keeps the spaces inside them.
    const Case cases[] = {
        {"quoted", 0, "  x y "}, {"neg", -12, "-12abc"}, {"plus", 7, "+7"},
        {"word", 0, "abc"},      {"empty", 0, ""},       {"missing", 99, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.GetInt("A", c.key, 99), c.asInt);
        EXPECT_EQ(ini.GetString("A", c.key, "dflt"), c.asString);
    }
    // The last argument caps the length: 15 of the value's 19 characters are returned.
    EXPECT_EQ(ini.GetString("A", "long", "", 15), "0123456789ABCDE") << "cut to the caller's length";
}

TEST(FileIo, FailedAtomicWriteLeavesOldFileIntact)
{
    test::TempDir dir;
    const auto path = dir / "doc.T3X";
    put(path, "old content");
    const std::vector<std::uint8_t> data = {'n', 'e', 'w'};
    // A successful write replaces the old content entirely.
    ASSERT_TRUE(FileIo::WriteAtomically(path, data));
    EXPECT_EQ(slurp(path), "new");

    std::string error;
    // The target's folder does not exist, so the write fails and an error text is set.
    EXPECT_FALSE(FileIo::WriteAtomically(dir / "missing-folder" / "x.T3X", data, &error));
    EXPECT_FALSE(error.empty());
    // No temporary file is left beside the target.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.path()))
        ++files;
    // Only doc.T3X remains in the folder.
    EXPECT_EQ(files, 1);
}
