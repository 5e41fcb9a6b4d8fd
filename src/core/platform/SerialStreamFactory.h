#pragma once

#include "platform/ByteStream.h"
#include "platform/ProfileFile.h"

#include <filesystem>
#include <memory>

namespace velquist {

// Builds the stream of a COM number for the port registry: the serial device that the number
// stands for (ComDevicePaths), wrapped in a traffic trace when one is asked for. The trace
// file is the caller's (the command line's --trace), else the settings file's section "Comm",
// key "TraceFile"; empty means no trace. The settings are read at every open, so a changed
// trace setting applies from the next open on.
class SerialStreamFactory {
public:
    explicit SerialStreamFactory(ProfileFile settings) : m_settings(std::move(settings)) {}

    void SetTraceFile(std::filesystem::path traceFile) { m_traceFile = std::move(traceFile); }
    std::filesystem::path TraceFile() const;

    std::unique_ptr<ByteStream> operator()(int comNumber) const;

private:
    ProfileFile m_settings;
    std::filesystem::path m_traceFile;
};

} // namespace velquist
