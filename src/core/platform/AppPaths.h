#pragma once

#include <filesystem>

namespace velquist {

// Where the program keeps its files on disk.
class AppPaths {
public:
    static constexpr const char* kSettingsFileName = "VQ3X.INI";

    // $VELQUIST_CONFIG_DIR, else $XDG_CONFIG_HOME/velquist, else ~/.config/velquist.
    static std::filesystem::path ConfigDir();
    // The settings file VQ3X.INI in ConfigDir().
    static std::filesystem::path SettingsFile();
    // Folder of PARAM.DAT and the .SD3 files: $VELQUIST_DEFS_DIR, else the program's own
    // folder when it is writable, else $XDG_DATA_HOME/velquist (~/.local/share/velquist).
    static std::filesystem::path DefinitionsDir();
    // The folder of the running program.
    static std::filesystem::path ProgramDir();
};

} // namespace velquist
