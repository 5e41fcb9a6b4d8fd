/*
 * Maps an injector type number to the text the wizard shows for it.
 */
#include "wizard/InjectorTypeList.h"

#include <array>

namespace velquist {

std::string InjectorTypeList::Text(int type)
{
    static const std::array<const char*, kCount> texts = {
        "Not Used",        "Piston",         "Piston w/ Feedback", "Solenoid Injector",      "Pulse Injector",
        "Analog Injector", "Smart Injector", "Metered Injector",   "Additive Board Injector"};
    // Any number outside 0..kCount-1 gives an empty string.
    return type >= 0 && type < kCount ? texts[std::size_t(type)] : std::string();
}

} // namespace velquist
