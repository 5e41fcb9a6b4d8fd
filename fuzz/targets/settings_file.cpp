// The settings file (private-profile rules). Input: a section, a key and a value separated
// by NUL bytes, a second key to watch, then the file. A written key must read back as written,
// and a write must leave every other key's value as it was.
#include "platform/FileIo.h"
#include "platform/ProfileFile.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "TempDir.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

using namespace velquist;

namespace {

bool Trimmed(const std::string& s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    return s.empty() || (!blank(s.front()) && !blank(s.back()));
}

bool SameName(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Names and values that the file's own syntax can hold as they are.
bool Writable(const std::string& section, const std::string& key, const std::string& value)
{
    const bool sectionOk = Trimmed(section) && section.find_first_of("]\n") == std::string::npos;
    const bool keyOk = !key.empty() && Trimmed(key) && key.find_first_of("=\n") == std::string::npos &&
                       key.front() != ';' && key.front() != '[';
    const bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    const bool valueOk = Trimmed(value) && value.find('\n') == std::string::npos && !quoted;
    return sectionOk && keyOk && valueOk;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static test::TempDir dir;
    fuzz::FuzzInput in(data, size);
    const std::string section = in.Piece(0), key = in.Piece(0), value = in.Piece(0);
    const std::string otherSection = in.Piece(0), otherKey = in.Piece(0);
    const auto file = in.Rest();
    const auto path = dir / "VQ3X.INI";
    FUZZ_CHECK(FileIo::WriteAtomically(path, file));

    const ProfileFile ini(path);
    const std::string otherBefore = ini.GetString(otherSection, otherKey, "(none)");
    (void)ini.GetInt(section, key, -1);
    if (!Writable(section, key, value))
        return 0;
    FUZZ_CHECK(ini.WriteString(section, key, value));
    FUZZ_CHECK(ini.GetString(section, key, "(none)") == value);
    if (!SameName(section, otherSection) || !SameName(key, otherKey))
        FUZZ_CHECK(ini.GetString(otherSection, otherKey, "(none)") == otherBefore);
    return 0;
}
