#pragma once

#include <string>

namespace velquist {

// The additive injector types the wizard offers. Types 3..6 use no digital point of their
// own (only the optional pump output); the names of 3..6 and 8 are ours, neutral ones.
class InjectorTypeList {
public:
    static constexpr int kCount = 9;
    static constexpr int kNotUsed = 0;
    static constexpr int kPiston = 1;
    static constexpr int kPistonWithFeedback = 2;
    static constexpr int kMetered = 7;
    // Served over a serial link by an additive interface board; offered only with a board.
    static constexpr int kBoard = 8;

    // "Piston", "Metered Injector" ...; empty outside the list.
    static std::string Text(int type);
};

} // namespace velquist
