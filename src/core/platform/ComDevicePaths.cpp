#include "platform/ComDevicePaths.h"

#include <map>

namespace velquist {

namespace {

std::map<int, std::string>& Overrides()
{
    static std::map<int, std::string> overrides;
    return overrides;
}

} // namespace

std::string ComDevicePaths::PathFor(int comNumber, const ProfileFile& settings)
{
    if (auto it = Overrides().find(comNumber); it != Overrides().end())
        return it->second;
    const std::string fallback = "/dev/ttyS" + std::to_string(comNumber - 1);
    auto path = settings.GetString("Ports", "COM" + std::to_string(comNumber), fallback);
    return path.empty() ? fallback : path;
}

void ComDevicePaths::SetOverride(int comNumber, std::string devicePath)
{
    Overrides()[comNumber] = std::move(devicePath);
}

void ComDevicePaths::ClearOverrides() { Overrides().clear(); }

} // namespace velquist
