/*
 * Maps a wizard arm-type index to its label, product count, meter count and type code, by index
 * ranges alone. Sequential types use their index as the product count and have one meter. Ratio
 * types subtract 6, so type 9 is a 3-product ratio arm with 3 meters. Side-stream always has 2
 * products and 2 meters.
 */
#include "wizard/ArmTypeList.h"

#include "text/Format.h"

namespace velquist {

std::string ArmTypeList::Text(int type)
{
    if (type == kNotUsed)
        return "Arm Not Used";
    if (type == kStraight)
        return "Straight Product Arm";
    if (IsSequential(type))
        return Format("%d-Product Sequential Blending Arm", type);
    if (type == kSideStream)
        return "Side-Stream Blending Arm";
    if (type > kSideStream && type <= kLastRatio)
        return Format("%d-Product Ratio Blending Arm", type - 6);
    return {};
}

int ArmTypeList::Products(int type)
{
    if (type >= kStraight && type <= kLastSequential)
        return type;
    if (type == kSideStream)
        return 2;
    if (type > kSideStream && type <= kLastRatio)
        return type - 6;
    return 0;
}

int ArmTypeList::Meters(int type)
{
    if (type >= kStraight && type <= kLastSequential)
        return 1;
    return HasMeterPerProduct(type) ? Products(type) : 0;
}

// Not-used and straight arms both give 0, as does any index outside the list.
int ArmTypeList::Value(int type)
{
    if (IsSequential(type))
        return 1;
    if (type == kSideStream)
        return 3;
    if (type > kSideStream && type <= kLastRatio)
        return 2;
    return 0;
}

} // namespace velquist
