/*
 * Builds a COM number's serial device and wraps it in a tracing stream labelled "COM<n>" when a
 * trace file is set.
 */
#include "platform/SerialStreamFactory.h"

#include "platform/ComDevicePaths.h"
#include "platform/SerialDevice.h"
#include "platform/TracingStream.h"

namespace velquist {

std::filesystem::path SerialStreamFactory::TraceFile() const
{
    if (!m_traceFile.empty())
        return m_traceFile;
    return m_settings.GetString("Comm", "TraceFile", "");
}

std::unique_ptr<ByteStream> SerialStreamFactory::operator()(int comNumber) const
{
    std::unique_ptr<ByteStream> stream = std::make_unique<SerialDevice>(ComDevicePaths::PathFor(comNumber, m_settings));
    // The device moves into the tracer, so the caller always gets one owning pointer.
    if (auto trace = TraceFile(); !trace.empty())
        stream = std::make_unique<TracingStream>(std::move(stream), trace, "COM" + std::to_string(comNumber));
    return stream;
}

} // namespace velquist
