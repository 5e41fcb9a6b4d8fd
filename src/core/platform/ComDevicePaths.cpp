/*
 * Maps COM numbers to serial device paths and lists the serial devices present. PathFor tries the
 * process-wide overrides first, then the settings' Ports key, then /dev/ttyS<n-1>; Store writes
 * that same key. Available names adapters by the targets their serial/by-id links resolve to and
 * sorts the device entries into a USB group and an other group, which AdapterOf then searches.
 */
#include "platform/ComDevicePaths.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>
#include <system_error>

namespace velquist {

namespace fs = std::filesystem;

namespace {

std::map<int, std::string>& Overrides()
{
    // Shared by every call in the process; SetOverride adds or replaces an entry and
    // ClearOverrides drops them all.
    static std::map<int, std::string> overrides;
    return overrides;
}

std::string Key(int comNumber) { return "COM" + std::to_string(comNumber); }

// Kernel names of serial devices, USB adapters first.
constexpr std::array<std::string_view, 2> kUsbPrefixes{"ttyUSB", "ttyACM"};
constexpr std::array<std::string_view, 3> kOtherPrefixes{"ttyS", "ttyAMA", "rfcomm"};

// "ttyUSB10" sorts after "ttyUSB9": by prefix, then by number.
bool DeviceOrder(const std::string& a, const std::string& b)
{
    auto split = [](const std::string& name) {
        std::size_t digits = name.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])))
            --digits;
        const std::string number = name.substr(digits);
        // "ttyUSB10" splits into ("ttyUSB", 10); at most 9 digits go to stol so it cannot
        // overflow, and a name without digits gets -1, sorting before numbered ones of the same
        // prefix.
        return std::pair(name.substr(0, digits), number.empty() ? -1L : std::stol(number.substr(0, 9)));
    };
    return split(a) < split(b);
}

template <std::size_t N>
bool HasPrefix(const std::string& name, const std::array<std::string_view, N>& prefixes)
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) {
        // A digit must follow the prefix, so "ttyS0" matches and "ttyS" or "ttySx" do not.
        return name.size() > p.size() && name.compare(0, p.size(), p) == 0 &&
               std::isdigit(static_cast<unsigned char>(name[p.size()]));
    });
}

std::string Canonical(const fs::path& path)
{
    std::error_code ec;
    fs::path resolved = fs::canonical(path, ec);
    // A path that cannot be resolved, such as a dangling link, is compared by its normalized text
    // instead.
    return ec ? path.lexically_normal().string() : resolved.string();
}

} // namespace

std::string ComDevicePaths::PathFor(int comNumber, const ProfileFile& settings)
{
    if (auto it = Overrides().find(comNumber); it != Overrides().end())
        return it->second;
    const std::string fallback = "/dev/ttyS" + std::to_string(comNumber - 1);
    auto path = settings.GetString("Ports", Key(comNumber), fallback);
    // An empty settings value also gives the fallback, so storing an empty path restores it; COM1
    // falls back to /dev/ttyS0.
    return path.empty() ? fallback : path;
}

void ComDevicePaths::SetOverride(int comNumber, std::string devicePath)
{
    Overrides()[comNumber] = std::move(devicePath);
}

void ComDevicePaths::ClearOverrides() { Overrides().clear(); }

bool ComDevicePaths::Store(int comNumber, const std::string& devicePath, const ProfileFile& settings)
{
    return settings.WriteString("Ports", Key(comNumber), devicePath);
}

std::vector<ComDevicePaths::Device> ComDevicePaths::Available(const fs::path& devFolder)
{
    std::error_code ec;
    // The by-id entries are links to the kernel names; they give the adapters their names.
    std::map<std::string, std::string> adapters;
    for (const auto& entry : fs::directory_iterator(devFolder / "serial" / "by-id", ec)) {
        const std::string target = Canonical(entry.path());
        // When several by-id links reach one device, the first one met names it.
        if (!adapters.count(target))
            adapters[target] = AdapterName(entry.path().filename().string());
    }

    std::vector<std::string> usb, other;
    for (const auto& entry : fs::directory_iterator(devFolder, ec)) {
        const std::string name = entry.path().filename().string();
        // A device counts as USB also when a by-id link resolves to it, whatever its name.
        if (HasPrefix(name, kUsbPrefixes) || adapters.count(Canonical(entry.path())))
            usb.push_back(name);
        else if (HasPrefix(name, kOtherPrefixes))
            other.push_back(name);
    }
    std::sort(usb.begin(), usb.end(), DeviceOrder);
    std::sort(other.begin(), other.end(), DeviceOrder);

    std::vector<Device> devices;
    for (const auto* group : {&usb, &other})
        for (const std::string& name : *group) {
            const std::string path = (devFolder / name).string();
            const auto adapter = adapters.find(Canonical(path));
            devices.push_back({path, adapter != adapters.end() ? adapter->second : std::string()});
        }
    return devices;
}

std::string ComDevicePaths::AdapterOf(const std::string& devicePath, const std::vector<Device>& available)
{
    const fs::path path(devicePath);
    if (path.parent_path().filename() == "by-id" && path.parent_path().parent_path().filename() == "serial")
        return AdapterName(path.filename().string());
    const std::string canonical = Canonical(path);
    // The text is compared first, then the resolved path, so a link to the listed device also
    // matches.
    for (const Device& d : available)
        if (!d.adapter.empty() && (d.path == devicePath || Canonical(d.path) == canonical))
            return d.adapter;
    return {};
}

std::string ComDevicePaths::AdapterName(const std::string& byIdName)
{
    std::string name = byIdName;
    // The bus in front, the interface and port numbers behind: "usb-" ... "-if00-port0".
    for (std::string_view bus : {"usb-", "pci-", "platform-"})
        if (name.compare(0, bus.size(), bus) == 0) {
            name.erase(0, bus.size());
            break;
        }
    // "-port" goes before "-if": after the bus, "X-if00-port0" loses "-port0" and then "-if00"; a
    // tail is cut only when hex digits alone follow it and it does not start the name.
    for (std::string_view tail : {"-port", "-if"}) {
        const std::size_t at = name.rfind(tail);
        if (at != std::string::npos && at > 0 &&
            std::all_of(name.begin() + std::ptrdiff_t(at + tail.size()), name.end(),
                        [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            name.erase(at);
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

std::string ComDevicePaths::OwnerGroup(const std::string& devicePath)
{
    struct stat st {};
    if (::stat(devicePath.c_str(), &st) != 0)
        return {};
    // Without a size from sysconf, 4096 bytes are used; if the lookup fails for any reason, the
    // group ID is returned as digits.
    long size = ::sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(std::size_t(size > 0 ? size : 4096));
    group entry{};
    group* found = nullptr;
    if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return std::to_string(st.st_gid);
    return found->gr_name;
}

} // namespace velquist
