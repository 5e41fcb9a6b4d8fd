/*
 * Decides which program codes in the list can be edited and at what level, maps a shown instance
 * and arm to a value index, and stores an accepted edit. Offline, Commit writes the value and
 * level straight into the parameter. Once the document is at least Identified, it writes the new
 * value first, gets a port through a DeviceConnection and sends the program command to the arm's
 * address. On any failure it restores the value it saved. A successful send leaves the document
 * Programmable and may then send the level.
 */
#include "views/ParamEditFlow.h"

#include "comm/DeviceErrors.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "text/Format.h"
#include "transfer/CommandText.h"
#include "transfer/DeviceConnection.h"
#include "ui/Ui.h"

namespace velquist {

bool ParamEditFlow::IsClockCode(const Target& t)
{
    return t.directory->Type() == CDirectory::System && (t.param->code == 101 || t.param->code == 102);
}

// The level is fixed for System 156..158, for any instance but the first of a directory with
// several instances, and for any arm but the first of a per-arm directory.
bool ParamEditFlow::LevelFixed(const Target& t)
{
    const CDirectory& dir = *t.directory;
    if (dir.Type() == CDirectory::System && t.param->code >= 156 && t.param->code <= 158)
        return true;
    if (dir.InstanceCount() > 1 && t.instance != 0)
        return true;
    return dir.PerArm() && t.arm != 0;
}

// Directories with a section per instance index by instance alone, and arm directories by arm
// alone. Other per-arm directories lay the arms out in blocks of InstanceCount: with 3 meters per
// arm, arm 1 meter 2 gives 2 + 1 * 3 = 5.
int ParamEditFlow::ValueIndex(const Target& t)
{
    const CDirectory& dir = *t.directory;
    if (dir.PerInstanceSections())
        return t.instance;
    if (dir.Type() == CDirectory::Arm)
        return t.arm;
    return dir.PerArm() ? t.instance + t.arm * dir.InstanceCount() : t.instance;
}

bool ParamEditFlow::Commit(CTarn3Doc& doc, PortRegistry& ports, const Target& t, const std::string& newValue,
                           int newLevel)
{
    CParam& p = *t.param;
    const auto index = std::size_t(ValueIndex(t));
    // Below Identified there is no controller to ask. Numbers are stored in their display form,
    // text and option values as typed, and the level as given, even -1.
    if (doc.ConnectionState() < CTarn3Doc::Identified) {
        const bool numeric = !p.IsText() && !p.HasOptions();
        p.SetValue(index, numeric ? p.DisplayText(newValue) : newValue);
        p.securityLevel = newLevel;
        return true;
    }

    // The value is set before sending so that DisplayValue formats the new value for the command,
    // and oldValue is what every failure path puts back.
    const std::string oldValue = p.Value(index);
    p.SetValue(index, newValue);
    DeviceConnection connection(doc, ports);
    ComProtocol* port = connection.EnsurePort() ? connection.Port() : nullptr;
    // Nothing was sent, so the old value returns and the document reports no change.
    if (!port) {
        p.SetValue(index, oldValue);
        return false;
    }
    const CDirectory& dir = *t.directory;
    const std::string code = dir.DeviceCode(t.instance);
    const std::string display = p.DisplayValue(index);
    // The arm is clamped to 0..kArms-1 before its address is looked up, so an out-of-range arm is
    // sent to the nearest valid arm.
    const int address = doc.ArmAddress(std::clamp(t.arm, 0, CTarn3Doc::kArms - 1));
    const TextReply reply = port->Exchange(address, CommandText::ProgramValue(code, p.code, display));
    if (!reply.Accepted()) {
        // A rejection gets a message naming the code and value; any other failed reply is reported
        // by the port without a prefix.
        if (reply.Rejected()) {
            const std::string prefix = dir.HasInstancesPerArm()
                                           ? Format("Unable to set Arm %d %s %s to %s \n", t.arm + 1,
                                                    dir.DisplayName().c_str(), p.name.c_str(), display.c_str())
                                           : Format("Unable to set %s %s to %s \n", dir.DisplayName().c_str(),
                                                    p.name.c_str(), display.c_str());
            port->ReportError(prefix.c_str(), MsgButtons::Ok);
            // Any refusal but a value out of range says the controller left program mode.
            if (reply.deviceError != DeviceErrors::kValueOutOfRange)
                doc.SetConnectionState(CTarn3Doc::Identified);
        } else {
            port->ReportError(nullptr, MsgButtons::Ok);
        }
        p.SetValue(index, oldValue);
        return false;
    }
    // The stored value becomes the controller's echo as parsed by ReplyValue, and an accepted
    // exchange shows the controller is in program mode.
    p.SetValue(index, DeviceConnection::ReplyValue(reply.text));
    doc.SetConnectionState(CTarn3Doc::Programmable);

    // The level is sent only when it is set and has changed, and the command takes levels 1..5,
    // hence newLevel + 1. A refused level keeps the old one, but Commit still returns true because
    // the value changed.
    if (newLevel >= 0 && newLevel != p.securityLevel) {
        if (port->Exchange(address, CommandText::SetLevel(code, p.code, newLevel + 1)).Accepted())
            p.securityLevel = newLevel;
        else
            port->ReportError(Format("Unable to set security level %d for %s %s\n", newLevel + 1,
                                     dir.DisplayName().c_str(), p.name.c_str())
                                  .c_str(),
                              MsgButtons::Ok);
    }
    return true;
}

} // namespace velquist
