/*
 * Checks the message PortOpenFailure::Text builds from a COM number, a device path, an errno value
 * and an owning group. The path appears in parentheses only when one is given, and ENOENT and
 * EBUSY share one text. EACCES or EPERM give a permission text that names the group when it is
 * known, or a generic read-and-write hint when it is not.
 */
#include "comm/PortOpenFailure.h"

#include <gtest/gtest.h>

#include <cerrno>

using velquist::PortOpenFailure;

TEST(PortOpenFailure, Texts)
{
    struct Case {
        const char* what;
        int com;
        const char* device;
        int err;
        const char* group;
        const char* text;
    };
    const Case cases[] = {
        {"no device named", 12, "", ENOENT, "", "Unable to open Com12 - Not found or in use"},
        {"missing device", 1, "/dev/ttyUSB0", ENOENT, "", "Unable to open Com1 (/dev/ttyUSB0) - Not found or in use"},
        {"busy device", 2, "/dev/ttyS1", EBUSY, "", "Unable to open Com2 (/dev/ttyS1) - Not found or in use"},
        {"permission, group known", 1, "/dev/ttyUSB0", EACCES, "dialout",
         "Unable to open Com1 (/dev/ttyUSB0) - Permission denied.\nYou must be a member of the group \"dialout\" "
         "that owns the device (then log in again)."},
        {"permission, group unknown", 1, "/dev/ttyUSB0", EPERM, "",
         "Unable to open Com1 (/dev/ttyUSB0) - Permission denied.\nYou must be allowed to read and write the device."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PortOpenFailure::Text(c.com, c.device, c.err, c.group), c.text) << c.what;
}
