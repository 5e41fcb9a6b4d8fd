/*
 * Builds the program-code command texts with the code zero-padded to three digits, so directory
 * "SY" and code 7 give "PV SY 007", and SetLevel with level 3 gives "XC SY 007 3".
 */
#include "transfer/CommandText.h"

#include "text/Format.h"

namespace velquist {

std::string CommandText::ReadValue(const std::string& directoryCode, int code)
{
    return Format("PV %s %03d", directoryCode.c_str(), code);
}

std::string CommandText::ProgramValue(const std::string& directoryCode, int code, const std::string& value)
{
    return Format("PC %s %03d %s", directoryCode.c_str(), code, value.c_str());
}

std::string CommandText::ReadLevel(const std::string& directoryCode, int code)
{
    return Format("XV %s %03d", directoryCode.c_str(), code);
}

std::string CommandText::SetLevel(const std::string& directoryCode, int code, int shownLevel)
{
    return Format("XC %s %03d %d", directoryCode.c_str(), code, shownLevel);
}

} // namespace velquist
