#pragma once

#include "model/DefinitionSource.h"

#include <filesystem>
#include <functional>

namespace velquist {
class DataItemCatalogue;
class DownloadErrorLog;
class PortRegistry;
class ProfileFile;
class Ui;
} // namespace velquist

// What the program's windows share for the life of the process: the settings file, the
// registry of open ports, the data-item catalogue, the download error log, the interaction
// seam, and the help window. The application object provides it; tests build their own.
struct AppServices {
    velquist::ProfileFile& settings;
    velquist::PortRegistry& ports;
    velquist::DataItemCatalogue& catalogue;
    velquist::DownloadErrorLog& errorLog;
    velquist::Ui& ui;
    // Opens the program's help at a context number.
    std::function<void(int context)> showHelp = [](int) {};
    // Where documents get their definitions, and how a missing file is fetched.
    std::filesystem::path definitionsFolder = {};
    velquist::DefinitionSource::Builder buildDefinition = {};
};
