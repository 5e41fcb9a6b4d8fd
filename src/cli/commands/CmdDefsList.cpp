/*
 * Prints the definition records of one or all directories, or the catalogue's data items, as
 * fixed-width tables on standard output. Run chooses the mode and the directories. listDirectory
 * and listCatalogue each load one file and print a header and one row per record, and FlagLetters
 * and limit format the columns both tables share. A missing file fails only its own listing.
 */
#include "commands/CmdDefsList.h"

#include "CliSession.h"
#include "ExitCode.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "text/Format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>

namespace velquist::cli {

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    // Case-insensitive, so "bay a" selects "Bay A". Characters go through unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The shortest plain decimal that reads back as the same float: 0.001, 100000.
std::string limit(float v)
{
    char text[64];
    // With a format and no precision, to_chars gives the shortest fixed text that reads back
    // exactly, e.g. 0.001f prints as 0.001, not 0.001000. If it fails, the %g form is used.
    auto [end, ec] = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(text, end) : Format("%g", double(v));
}

} // namespace

std::string CmdDefsList::FlagLetters(const CParam& p)
{
    // Letters are appended in this table's order, so the option-list and ratio bits together print
    // "LR".
    static const std::pair<std::uint16_t, char> letters[] = {{CParam::kHasOptions, 'L'}, {CParam::kReadOnly, 'O'},
                                                             {CParam::kSequential, 'S'}, {CParam::kRatio, 'R'},
                                                             {CParam::kUnloading, 'U'},  {CParam::kHybrid, 'H'}};
    std::string text;
    for (const auto& [bit, letter] : letters)
        if (p.flags & bit)
            text += letter;
    // The dash keeps the flags column from being blank when no bit is set.
    return text.empty() ? "-" : text;
}

CLI::App* CmdDefsList::Register(CLI::App& parent)
{
    auto* sub = parent.add_subcommand("list", "Print the definitions in the definitions folder");
    sub->add_option("directory", m_directory,
                    "one directory: Config, System, Arm, Meter, Product, Recipe, \"Bay A\" or \"Bay B\" (default all)");
    sub->add_flag("--catalogue", m_catalogue, "print the data items of PARAM.DAT instead");
    return sub;
}

int CmdDefsList::listDirectory(CliSession& session, int type)
{
    CDirectory dir(CDirectory::ShapeOf(type));
    const auto file = CDirectory::DefinitionFile(session.DefinitionsDir(), dir.Name());
    if (!dir.LoadDefinitionsFile(file)) {
        session.Error("no definitions in " + file.string());
        return ExitCode::Failed;
    }
    const auto records = dir.Records();
    std::cout << dir.Name() << " (" << file.filename().string() << "): " << records.size() << " definitions\n";
    // The header widths match the row format below, so the columns line up.
    std::cout << Format("  %-4s %4s %12s %12s %-6s %s\n", "code", "type", "minimum", "maximum", "flags", "name");
    for (const CParam* p : records) {
        // Codes are zero-padded to three digits, e.g. 7 prints as 007.
        std::cout << Format("  %03d  %4d %12s %12s %-6s %s\n", int(p->code), int(p->type), limit(p->minimum).c_str(),
                            limit(p->maximum).c_str(), FlagLetters(*p).c_str(), p->name.c_str());
    }
    return ExitCode::Ok;
}

int CmdDefsList::listCatalogue(CliSession& session)
{
    DataItemCatalogue catalogue;
    const auto file = session.DefinitionsDir() / DataItemCatalogue::kFileName;
    if (!catalogue.LoadFromFile(file)) {
        session.Error("no data items in " + file.string());
        return ExitCode::Failed;
    }
    std::cout << DataItemCatalogue::kFileName << ": " << catalogue.size() << " data items\n";
    std::cout << Format("  %5s %4s %7s %8s %4s %12s %12s %-6s %s\n", "group", "type", "ordinal", "elements", "code",
                        "minimum", "maximum", "flags", "name");
    for (const auto& p : catalogue.items()) {
        // Catalogue codes are zero-padded to four digits, e.g. 12 prints as 0012.
        std::cout << Format("  %5d %4d %7d %8d %04d %12s %12s %-6s %s\n", int(p->group), int(p->type), int(p->ordinal),
                            int(p->elements), int(p->code), limit(p->minimum).c_str(), limit(p->maximum).c_str(),
                            FlagLetters(*p).c_str(), p->name.c_str());
    }
    return ExitCode::Ok;
}

int CmdDefsList::Run(CliSession& session)
{
    if (m_catalogue) {
        // A directory given with --catalogue is a usage error rather than being ignored.
        if (!m_directory.empty()) {
            session.Error("--catalogue takes no directory");
            return ExitCode::Usage;
        }
        return listCatalogue(session);
    }
    std::vector<int> types;
    // An empty argument keeps every directory in ChainOrder; otherwise only the names matching
    // case-insensitively are kept.
    for (int type : CDirectory::ChainOrder())
        if (m_directory.empty() || sameText(m_directory, CDirectory::ShapeOf(type).name))
            types.push_back(type);
    if (types.empty()) {
        session.Error("no directory \"" + m_directory +
                      "\": give Config, System, Arm, Meter, Product, Recipe, \"Bay A\" or \"Bay B\"");
        return ExitCode::Usage;
    }
    int status = ExitCode::Ok;
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0)
            std::cout << "\n";
        // std::max keeps the worst status, so one failed directory fails the run while the
        // remaining directories are still listed.
        status = std::max(status, listDirectory(session, types[i]));
    }
    std::cout.flush();
    return status;
}

} // namespace velquist::cli
