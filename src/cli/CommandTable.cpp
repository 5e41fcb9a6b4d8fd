/*
 * Lists every command as a row that pairs a group name with a function making the command, plus a
 * description for each named group. Rows with an empty group name have no group. GroupDescription
 * looks a group's description up by name.
 */
#include "CommandTable.h"

#include "commands/CmdCalc.h"
#include "commands/CmdDatabaseDump.h"
#include "commands/CmdDatabaseImportCsv.h"
#include "commands/CmdDatabaseRead.h"
#include "commands/CmdDatabaseShow.h"
#include "commands/CmdDefsBuild.h"
#include "commands/CmdDiff.h"
#include "commands/CmdDefsList.h"
#include "commands/CmdDump.h"
#include "commands/CmdDumpAll.h"
#include "commands/CmdEqCheck.h"
#include "commands/CmdEqDump.h"
#include "commands/CmdEqImport.h"
#include "commands/CmdEqRead.h"
#include "commands/CmdEqShow.h"
#include "commands/CmdIdentify.h"
#include "commands/CmdLog.h"
#include "commands/CmdNew.h"
#include "commands/CmdRead.h"
#include "commands/CmdReadAll.h"
#include "commands/CmdReportCheckFormat.h"
#include "commands/CmdReportDump.h"
#include "commands/CmdReportRead.h"
#include "commands/CmdReportShow.h"
#include "commands/CmdSend.h"
#include "commands/CmdShow.h"
#include "commands/CmdTransDump.h"
#include "commands/CmdTransExport.h"
#include "commands/CmdTransImport.h"
#include "commands/CmdTransNew.h"
#include "commands/CmdTransRead.h"
#include "commands/CmdTransShow.h"
#include "commands/CmdVerify.h"
#include "commands/CmdTerminal.h"
#include "commands/CmdTotals.h"
#include "commands/CmdMacro.h"

#include <cstring>

namespace velquist::cli {

namespace {

// Default-constructs one command of the given type, so a row can name the command's type as
// make<CmdX>.
template <class Command>
std::unique_ptr<CliCommand> make()
{
    return std::make_unique<Command>();
}

} // namespace

// The table is built once, on the first call, as a function-local static, and later calls return
// the same vector. Each call of a row's function creates a new command object. The three log rows
// share one group and differ only in the LogKind passed to CmdLog.
const std::vector<CommandTable::Row>& CommandTable::Rows()
{
    // One row a command, so that a new command is one line.
    // clang-format off
    static const std::vector<Row> rows = {
        {"", make<CmdSend>},
        {"", make<CmdIdentify>},
        {"defs", make<CmdDefsBuild>},
        {"defs", make<CmdDefsList>},
        {"", make<CmdReadAll>},
        {"", make<CmdDumpAll>},
        {"", make<CmdRead>},
        {"", make<CmdDump>},
        {"", make<CmdShow>},
        {"", make<CmdDiff>},
        {"", make<CmdVerify>},
        {"", make<CmdCalc>},
        {"", make<CmdNew>},
        {"eq", make<CmdEqShow>},
        {"eq", make<CmdEqImport>},
        {"eq", make<CmdEqCheck>},
        {"eq", make<CmdEqRead>},
        {"eq", make<CmdEqDump>},
        {"", make<CmdTerminal>},
        {"", make<CmdMacro>},
        {"report", make<CmdReportShow>},
        {"report", make<CmdReportRead>},
        {"report", make<CmdReportDump>},
        {"report", make<CmdReportCheckFormat>},
        {"database", make<CmdDatabaseShow>},
        {"database", make<CmdDatabaseImportCsv>},
        {"database", make<CmdDatabaseRead>},
        {"database", make<CmdDatabaseDump>},
        {"translation", make<CmdTransNew>},
        {"translation", make<CmdTransShow>},
        {"translation", make<CmdTransRead>},
        {"translation", make<CmdTransDump>},
        {"translation", make<CmdTransExport>},
        {"translation", make<CmdTransImport>},
        {"", make<CmdTotals>},
        {"log", []() -> std::unique_ptr<CliCommand> { return std::make_unique<CmdLog>(LogKind::Transactions); }},
        {"log", []() -> std::unique_ptr<CliCommand> { return std::make_unique<CmdLog>(LogKind::Events); }},
        {"log", []() -> std::unique_ptr<CliCommand> { return std::make_unique<CmdLog>(LogKind::Audit); }},
    };
    // clang-format on
    return rows;
}

// The group names here are the ones GroupDescription can find; a row whose group is missing here,
// and the empty group name, get a null description.
const std::vector<CommandTable::Group>& CommandTable::Groups()
{
    static const std::vector<Group> groups = {
        {"defs", "Definition files: build them from the controller, or list them"},
        {"eq", "Equation sets (.EQX): show, import and check them, read them from and dump them to the controller"},
        {"report", "Report definitions (.RPX): show them, check formats, read and dump them"},
        {"database", "Driver databases (.3DB): show them, import cards from CSV, read them from and dump them to the "
                     "controller"},
        {"translation", "Translations (.LGX): make and show them, read them from and dump them to the controller, "
                        "export and import them as gettext PO files"},
        {"log", "The controller's logs: transactions, events and the audit trail, read into text files"},
    };
    return groups;
}

// A linear search comparing with strcmp, so `name` must not be null; an unknown name returns
// nullptr.
const char* CommandTable::GroupDescription(const char* name)
{
    for (const Group& g : Groups())
        if (std::strcmp(g.name, name) == 0)
            return g.description;
    return nullptr;
}

} // namespace velquist::cli
