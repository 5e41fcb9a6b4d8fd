#include "SelectionLookup.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velquist::cli {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::optional<int> number(const std::string& text)
{
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return v;
}

CSubdirectory* findSection(const CDirectory& dir, const std::string& text)
{
    for (CSubdirectory* s : dir.Sections()) {
        const std::string& name = s->Name();
        const std::size_t dash = name.find('-');
        if (sameText(name, text) || (dash != std::string::npos && sameText(name.substr(dash + 1), text)))
            return s;
    }
    auto n = number(text);
    if (!n)
        return nullptr;
    CSubdirectory* s = nullptr;
    if (dir.PerInstanceSections())
        s = *n >= 1 ? dir.Section(*n - 1) : nullptr;
    else if (*n >= 0 && *n % 100 == 0)
        s = dir.Section(*n / 100);
    if (!s || !s->Exists())
        return nullptr;
    // Only sections of the chain are transferred.
    const auto chain = dir.Sections();
    return std::find(chain.begin(), chain.end(), s) != chain.end() ? s : nullptr;
}

} // namespace

CDirectory* SelectionLookup::FindDirectory(const CTarn3Doc& doc, const std::string& name)
{
    for (const auto& d : doc.Directories())
        if (sameText(d->DisplayName(), name))
            return d.get();
    return nullptr;
}

std::string SelectionLookup::DirectoryNames(const CTarn3Doc& doc)
{
    std::string names;
    for (const auto& d : doc.Directories())
        names += (names.empty() ? "" : ", ") + d->DisplayName();
    return names;
}

std::optional<ParameterTransfer::Selection> SelectionLookup::Find(const CTarn3Doc& doc, const std::string& directory,
                                                                  const std::string& section, std::optional<int> arm,
                                                                  std::string& error)
{
    ParameterTransfer::Selection selection;
    selection.directory = FindDirectory(doc, directory);
    if (!selection.directory) {
        error = "no directory \"" + directory + "\" (the document has: " + DirectoryNames(doc) + ")";
        return std::nullopt;
    }
    const CDirectory& dir = *selection.directory;
    if (!section.empty()) {
        selection.section = findSection(dir, section);
        if (!selection.section) {
            std::string names;
            for (const CSubdirectory* s : dir.Sections())
                names += (names.empty() ? "" : ", ") + s->Name();
            error = "no section \"" + section + "\" in " + dir.DisplayName() + " (it has: " + names + ")";
            return std::nullopt;
        }
    }
    if (dir.Type() == CDirectory::Arm) {
        if (arm && *arm != dir.InstanceIndex() + 1) {
            error = dir.DisplayName() + " is the directory of arm " + std::to_string(dir.InstanceIndex() + 1) +
                    ": leave out --arm";
            return std::nullopt;
        }
        selection.arm = dir.InstanceIndex();
    } else if (dir.PerArm()) {
        selection.arm = arm.value_or(1) - 1;
    } else if (arm) {
        error = dir.DisplayName() + " belongs to no arm: leave out --arm";
        return std::nullopt;
    }
    return selection;
}

} // namespace velquist::cli
