#pragma once

#include <string>

namespace velquist {

// The arm types the wizard offers, by their index in its list: 0 not used, 1 straight,
// 2..6 sequential blending of 2..6 products, 7 side-stream blending, 8..12 ratio blending of
// 2..6 products.
class ArmTypeList {
public:
    static constexpr int kCount = 13;
    static constexpr int kNotUsed = 0;
    static constexpr int kStraight = 1;
    static constexpr int kLastSequential = 6;
    static constexpr int kSideStream = 7;
    static constexpr int kLastRatio = 12;

    // "Straight Product Arm", "3-Product Ratio Blending Arm" ...; empty outside the list.
    static std::string Text(int type);
    static int Products(int type);
    static int Meters(int type);
    // The value of the arm type code: 0 straight, 1 sequential, 2 ratio, 3 side-stream.
    static int Value(int type);
    static bool IsSequential(int type) { return type >= 2 && type <= kLastSequential; }
    // Ratio and side-stream arms: one meter per product, injectors plumbed to chosen meters.
    static bool HasMeterPerProduct(int type) { return type >= kSideStream && type <= kLastRatio; }
};

} // namespace velquist
