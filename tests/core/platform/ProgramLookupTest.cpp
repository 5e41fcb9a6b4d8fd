/*
 * Checks that ProgramLookup::Find looks first in the given own folder and then along a
 * colon-separated PATH string. It skips folders that do not exist and files that cannot be run. It
 * finds nothing for a name absent from both, for an empty name, or for a name that contains a
 * path.
 */
#include "platform/ProgramLookup.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace velquist;

namespace {

void MakeProgram(const std::filesystem::path& file, bool executable)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "#!/bin/sh\n";
    // owner_all includes execute; the other branch leaves only read and write, so Find must pass
    // over that file.
    std::filesystem::permissions(file, executable
                                           ? std::filesystem::perms::owner_all
                                           : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace

TEST(ProgramLookup, OwnFolderFirstThenPath)
{
    test::TempDir dir;
    MakeProgram(dir / "own/DU3ZER", true);
    MakeProgram(dir / "bin1/DU3ZER", true);
    MakeProgram(dir / "bin1/RE3ZuvadaDevudir", false);
    MakeProgram(dir / "bin2/RE3ZuvadaDevudir", true);
    // The first PATH folder does not exist; Find skips it rather than failing.
    const std::string path = (dir / "missing").string() + ":" + (dir / "bin1").string() + ":" + (dir / "bin2").string();

    EXPECT_EQ(ProgramLookup::Find("DU3ZER", dir / "own", path), dir / "own/DU3ZER");
    EXPECT_EQ(ProgramLookup::Find("DU3ZER", dir / "elsewhere", path), dir / "bin1/DU3ZER");
    EXPECT_EQ(ProgramLookup::Find("RE3ZuvadaDevudir", dir / "own", path), dir / "bin2/RE3ZuvadaDevudir")
        << "a file that cannot be run is passed over";
    EXPECT_FALSE(ProgramLookup::Find("RE3ZuvadaDevudir", dir / "own", ""));
    EXPECT_FALSE(ProgramLookup::Find("../own/DU3ZER", dir / "bin1", path)) << "a bare name only";
    EXPECT_FALSE(ProgramLookup::Find("", dir / "own", path));
}
