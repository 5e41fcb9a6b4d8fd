/*
 * Holds the terminal's device commands as fixed tables, one per sub-menu in menu order, and looks
 * them up by menu id or by the first two characters of a command line. Each row carries an id, a
 * two-letter code, two texts and an Ending. The Ending decides the command-line template: the code
 * with CR for commands that go out as they stand, the code with a blank for commands that need
 * arguments, and the bare code for rows whose description shows an optional argument.
 * CommandInterpreter uses Find for menu picks, FindByCode while a line is typed (for the help id),
 * and Template to fill the command line.
 */
#include "terminal/DeviceCommandMenu.h"

#include <array>

namespace velquist {

namespace {

using Command = DeviceCommandMenu::Command;
// Short names for the three endings, used in every row below. Send rows execute as soon as they
// are chosen from the menu.
constexpr auto Send = DeviceCommandMenu::Ending::Send;
// Arguments rows leave the code and a blank on the command line, waiting for the rest of the line.
constexpr auto Arguments = DeviceCommandMenu::Ending::Arguments;
// Nothing rows leave the bare code, to be sent alone or completed.
constexpr auto Nothing = DeviceCommandMenu::Ending::Nothing;

// One row a command, in menu order; the id is 18000 + 100 x sub-menu + entry.
// clang-format off
constexpr std::array<Command, 13> kStatus = {{
    {18101, "EQ", "Status Bitmap", "Retrieves the status bitmap of the arm (EQ); WAITFOR tests its flags", Send},
    {18102, "EA", "Alarm Status", "Retrieves the alarms of an arm, meter or additive (EA xx) where xx=arm, meter or injector", Arguments},
    {18103, "RS", "Reset Status", "Resets the status bitmap's latched flags (RS)", Send},
    {18104, "RA", "Reset Alarm", "Resets an alarm (RA xx) where xx=alarm code", Arguments},
    {18105, "SR", "Show Revision", "Retrieves the firmware revision and model (SR)", Send},
    {18106, "RR", "Read Real-Time Clock", "Retrieves the date and time of the Tarnvale III (RR)", Send},
    {18107, "GP", "Get Program Signature", "Retrieves the firmware signature of the Tarnvale III (GP)", Send},
    {18108, "LO", "Leave Program Mode", "Ends programming: the Tarnvale III checks and keeps the new program codes (LO)", Send},
    {18109, "TS", "Set Time", "Sets the clock of the Tarnvale III (TS hh:mm:ss)", Arguments},
    {18110, "TR", "Set Date", "Sets the date of the Tarnvale III (TR mm/dd/yy)", Arguments},
    {18111, "CF", "Configuration Checksum", "Retrieves the checksum of the configuration directory (CF)", Send},
    {18112, "CV", "Checksum Verify", "Verifies the program code checksums of every directory (CV)", Send},
    {18113, "SW", "Switch Positions", "Retrieves the positions of the key switches and digital inputs (SW)", Send},
}};
// Two rows here (FL, RQ) take an optional argument and end in Nothing; the rest need arguments or
// go out as they stand. Each array's size must equal its row count.
constexpr std::array<Command, 18> kSystemData = {{
    {18201, "GD", "Get Date and Time", "Retrieves the date and time in report form (GD)", Send},
    {18202, "PV", "Program Code Value", "Retrieves a program code value from the Tarnvale III (PV xx yyy) where xx=dir yyy=param#", Arguments},
    {18203, "FL", "Flow Rate", "Retrieves the flow rate of the arm (FL) or of a meter (FL x) where x=meter", Nothing},
    {18204, "RD", "Read Data Item", "Retrieves a run-time data item (RD xxxxxxxx) where xxxxxxxx=item key in hex", Arguments},
    {18205, "RQ", "Request Queue", "Retrieves the number of pending requests (RQ) or of one kind (RQ x)", Nothing},
    {18206, "PF", "Power Fail Time", "Retrieves the time of the last power failure (PF)", Send},
    {18207, "VT", "View Totals", "Retrieves a meter's totals (VT x) where x=meter", Arguments},
    {18208, "AN", "Analog Input", "Retrieves the value of an analog input (AN x) where x=input", Arguments},
    {18209, "SD", "Set Data Item", "Sets a run-time data item (SD xxxxxxxx vvv) where xxxxxxxx=item key vvv=value", Arguments},
    {18210, "PC", "Program Code Change", "Programs a code of the Tarnvale III (PC xx yyy zzz) where xx=dir yyy=param# zzz=value", Arguments},
    {18211, "XV", "Security Level Value", "Retrieves the security level of a program code (XV xx yyy) where xx=dir yyy=param#", Arguments},
    {18212, "XC", "Security Level Change", "Sets the security level of a program code (XC xx yyy z) where xx=dir yyy=param# z=level", Arguments},
    {18213, "IC", "Injector Count", "Retrieves an additive injector's pulse count (IC xx) where xx=injector", Arguments},
    {18214, "IR", "Injector Reset", "Resets the additive injectors' pulse counts (IR)", Send},
    {18215, "OA", "Output Assignments", "Retrieves the assignment of the digital outputs (OA)", Send},
    {18216, "BA", "Bay Assignment", "Retrieves the bay assignment of the arms (BA)", Send},
    {18217, "MC", "Meter Factor Change", "Sets a meter factor (MC x y.yyyy) where x=meter y.yyyy=factor", Arguments},
    {18218, "MR", "Meter Factor Read", "Retrieves a meter factor (MR x) where x=meter", Arguments},
}};
// RB, TN and CP end in Nothing, since each works both bare and with a number.
constexpr std::array<Command, 13> kTransactionData = {{
    {18301, "AT", "Authorize Transaction", "Authorizes a transaction (AT xxxxx) where xxxxx=driver or card number", Arguments},
    {18302, "AV", "Allocate Volume", "Sets the volume allowed for the transaction (AV xxxxx) where xxxxx=volume", Arguments},
    {18303, "LT", "Load Transaction", "Retrieves a stored transaction (LT xxx) where xxx=transaction number", Arguments},
    {18304, "LP", "Load Product", "Retrieves the product totals of a transaction (LP xxx y) where xxx=transaction y=product", Arguments},
    {18305, "LD", "Load Data", "Retrieves a data field of the current load (LD xx) where xx=field number", Arguments},
    {18306, "RB", "Read Batch", "Retrieves the current batch (RB) or a batch of the transaction (RB x)", Nothing},
    {18307, "RP", "Read Preset", "Retrieves the preset volume of the arm (RP)", Send},
    {18308, "RT", "Read Transaction", "Retrieves the totals of a transaction (RT xxx) where xxx=transaction number", Arguments},
    {18309, "TI", "Transaction Information", "Sets the transaction's reference text (TI text)", Arguments},
    {18310, "TN", "Transaction Number", "Retrieves the current transaction number (TN) or sets it (TN xxxx)", Nothing},
    {18311, "CP", "Clear Preset", "Clears the preset volume (CP) or the preset of one batch (CP x)", Nothing},
    {18312, "DS", "Data Set", "Sets a transaction data field (DS xx text) where xx=field number", Arguments},
    {18313, "LS", "Load Status", "Retrieves the status of a load (LS xxx) where xxx=transaction number", Arguments},
}};
// Every row here needs a number or a date, so each one waits for its argument.
constexpr std::array<Command, 4> kHistoricalData = {{
    {18401, "ER", "Event Record", "Retrieves an event log record (ER xxx) where xxx=record number", Arguments},
    {18402, "ES", "Event Summary", "Retrieves the event log summary from a date (ES mm/dd/yy)", Arguments},
    {18403, "PR", "Print Record", "Prints a stored transaction to the ticket printer (PR xxx) where xxx=transaction number", Arguments},
    {18404, "PS", "Print Summary", "Prints the totals summary from a date (PS mm/dd/yy)", Arguments},
}};
// All three rows need a block number or function, so none executes from the menu alone.
constexpr std::array<Command, 3> kUserData = {{
    {18501, "BR", "Block Read", "Retrieves a block of user data (BR xx) where xx=block number", Arguments},
    {18502, "BW", "Block Write", "Writes a block of user data (BW xx text) where xx=block number", Arguments},
    {18503, "SV", "Service Request", "Sends a service request (SV xx ...) where xx=function", Arguments},
}};
// The read and acknowledge rows (RK, DA, GK) and the FS/SS display hand-over rows go out at once;
// the write rows wait for their text.
constexpr std::array<Command, 13> kKeypadDisplay = {{
    {18601, "WD", "Write Display", "Writes a text on the display (WD text)", Arguments},
    {18602, "WA", "Write Line A", "Writes a text on display line A (WA text)", Arguments},
    {18603, "WB", "Write Line B", "Writes a text on display line B (WB text)", Arguments},
    {18604, "WC", "Write Line C", "Writes a text on display line C (WC text)", Arguments},
    {18605, "WP", "Write Prompt", "Writes a prompt and waits for a keypad entry (WP text)", Arguments},
    {18606, "WQ", "Write Query", "Writes a question and waits for Yes or No on the keypad (WQ text)", Arguments},
    {18607, "WX", "Write Extended", "Writes a text at a display position (WX rr cc text) where rr=row cc=column", Arguments},
    {18608, "RK", "Read Keypad", "Retrieves the last keypad entry (RK)", Send},
    {18609, "DA", "Display Acknowledge", "Acknowledges the display message shown (DA)", Send},
    {18610, "GK", "Get Key", "Retrieves the last key pressed (GK)", Send},
    {18611, "DY", "Display Language", "Sets the language of the display (DY x) where x=language number", Arguments},
    {18612, "FS", "Free Display", "Gives the display back to the Tarnvale III's own screens (FS)", Send},
    {18613, "SS", "Seize Display", "Takes the display for host messages (SS)", Send},
}};
// PT is the code whose accepted answer makes CommandInterpreter capture a report from the port.
// Like AP, AU and PP it ends in Nothing, so choosing it leaves "PT" for the user to send or
// extend.
constexpr std::array<Command, 21> kControl = {{
    {18701, "AB", "Allocate Blend", "Sets the blend of the next batch (AB xx) where xx=recipe", Arguments},
    {18702, "AO", "Allocate Outputs", "Sets a digital output (AO xx y) where xx=output y=0 off 1 on", Arguments},
    {18703, "AP", "Authorize Preset", "Authorizes the arm to start a preset (AP) or a preset of a volume (AP xxxxx)", Nothing},
    {18704, "AR", "Authorize Recipe", "Authorizes a recipe for the arm (AR xx) where xx=recipe", Arguments},
    {18705, "AU", "Authorize", "Authorizes the arm (AU) or a bay (AU x) where x=bay", Nothing},
    {18706, "CT", "Clear Transaction", "Ends the current transaction (CT)", Send},
    {18707, "ET", "End Transaction", "Ends the current transaction and prints its ticket (ET)", Send},
    {18708, "OR", "Override", "Overrides an alarm for this load (OR xx) where xx=alarm code", Arguments},
    {18709, "RE", "Remote Enable", "Enables remote control of a function (RE xx) where xx=function", Arguments},
    {18710, "PP", "Permissive", "Sets the permissive of the arm (PP) or clears it (PP 0)", Nothing},
    {18711, "PT", "Print Ticket", "Prints the delivery report to the host (PT) or of a transaction (PT xxx); captured into REPORT.TXT", Nothing},
    {18712, "SB", "Set Batch", "Sets the preset of the next batch (SB xxxxx) where xxxxx=volume", Arguments},
    {18713, "SF", "Stop Flow", "Stops the flow of one meter (SF x) where x=meter", Arguments},
    {18714, "EB", "End Batch", "Ends the current batch (EB)", Send},
    {18715, "SA", "Stop Arm", "Stops the arm (SA)", Send},
    {18716, "SP", "Stop All", "Stops every arm of the Tarnvale III (SP)", Send},
    {18717, "ST", "Start", "Starts the flow of the authorized arm (ST)", Send},
    {18718, "TA", "Timer Allocate", "Sets a timer (TA x sss) where x=timer sss=seconds", Arguments},
    {18719, "TD", "Timer Delete", "Stops a timer (TD x) where x=timer", Arguments},
    {18720, "TW", "Timer Wait", "Retrieves the time left on a timer (TW x) where x=timer", Arguments},
    {18721, "MS", "Message Send", "Sends a message to the driver's display (MS text)", Arguments},
}};
// Every row needs a meter or recipe number.
constexpr std::array<Command, 5> kBlendData = {{
    {18801, "MP", "Meter Product", "Retrieves the product of a meter (MP x) where x=meter", Arguments},
    {18802, "RC", "Recipe Composition", "Retrieves the composition of a recipe (RC xx) where xx=recipe", Arguments},
    {18803, "RF", "Recipe Flow", "Retrieves the flow rates of a recipe (RF xx) where xx=recipe", Arguments},
    {18804, "RL", "Recipe Limits", "Retrieves the blend tolerances of a recipe (RL xx) where xx=recipe", Arguments},
    {18805, "RN", "Recipe Name", "Retrieves the name of a recipe (RN xx) where xx=recipe", Arguments},
}};
// Only DU goes out at once; the driver rows need a driver number.
constexpr std::array<Command, 5> kCardReader = {{
    {18901, "CD", "Card Data", "Retrieves the data of the last card read (CD x) where x=reader", Arguments},
    {18902, "DI", "Driver Information", "Retrieves a driver's record (DI xxxxx) where xxxxx=driver number", Arguments},
    {18903, "DD", "Driver Delete", "Deletes a driver's record (DD xxxxx) where xxxxx=driver number", Arguments},
    {18904, "DQ", "Driver Query", "Retrieves whether a driver may load (DQ xxxxx) where xxxxx=driver number", Arguments},
    {18905, "DU", "Driver Update", "Ends the driver database update (DU)", Send},
}};
// clang-format on

const std::array<DeviceCommandMenu::SubMenu, 9> kSubMenus = {{
    {"Status", kStatus},
    {"System Data", kSystemData},
    {"Transaction Data", kTransactionData},
    {"Historical Data", kHistoricalData},
    {"User Data", kUserData},
    {"Keypad/Display", kKeypadDisplay},
    {"Control", kControl},
    {"Blend Data", kBlendData},
    {"Card Reader", kCardReader},
}};

} // namespace

// The sub-menus in menu order, as a view over static tables that last for the whole run.
std::span<const DeviceCommandMenu::SubMenu> DeviceCommandMenu::SubMenus() { return kSubMenus; }

// Linear search over every row of every sub-menu; an id that no row carries gives nullptr.
const DeviceCommandMenu::Command* DeviceCommandMenu::Find(int id)
{
    for (const SubMenu& menu : kSubMenus)
        for (const Command& command : menu.commands)
            if (command.id == id)
                return &command;
    return nullptr;
}

const DeviceCommandMenu::Command* DeviceCommandMenu::FindByCode(std::string_view text)
{
    // Fewer than two characters match nothing, so the help id stays while the first key is typed.
    if (text.size() < 2)
        return nullptr;
    // The comparison is exact and covers only the first two characters, so the caller upper-cases
    // first ("eq" finds nothing). "EQ 1" and "EQX" both find EQ, and the built-in words ARM,
    // WAITFOR, PROMPT and LOG find AR, WA, PR and LO. The first match in menu order is returned.
    for (const SubMenu& menu : kSubMenus)
        for (const Command& command : menu.commands)
            if (text.substr(0, 2) == command.code)
                return &command;
    return nullptr;
}

// The code, " - " and the row's description field.
std::string DeviceCommandMenu::Label(const Command& command)
{
    return std::string(command.code) + " - " + command.description;
}

// Examples: EQ (Send) gives "EQ\r" and is executed by OnChangeCommand at once; EA (Arguments)
// gives "EA "; FL (Nothing) gives "FL".
std::string DeviceCommandMenu::Template(const Command& command)
{
    switch (command.ending) {
    case Ending::Send: return std::string(command.code) + "\r";
    case Ending::Arguments: return std::string(command.code) + " ";
    // Nothing, like any value outside the three, falls through to the bare code.
    case Ending::Nothing: break;
    }
    return command.code;
}

} // namespace velquist
