#pragma once

#include "wizard/CTV3PropertySheet.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

// One program-code value the wizard writes: a number (written with the option text where the
// code has one) or a text.
struct CodeWrite {
    int directory = 0;
    int code = 0;
    int index = 0;
    std::optional<int> number;
    std::string text;
};

// One I/O channel handed out, for the summary of the hand-out.
struct ChannelUse {
    enum Kind { PulseInput, AnalogChannel, DigitalInput, DigitalOutput };
    // Meter pulse trains have no function code: their inputs are fixed by the meters.
    enum MeterPulses { NotMeterPulses, FirstTrain, SecondTrain, SecurityTrain, DualTrains };
    Kind kind = DigitalOutput;
    int point = 0; // 0-based
    int functionCode = 0; // the Config code holding the function (0 for meter pulse inputs)
    int function = 0;
    MeterPulses meterPulses = NotMeterPulses;
    int arm = -1; // 0-based, -1 when the channel belongs to no arm
    int meter = -1;
    int product = -1;
};

// Hands out the I/O channels of a set of answers in the controller's fixed order and lists
// the program codes that describe the result, in the order they are written: arm addresses,
// arm layout, injector count and pulse-transmitter flags, pulse inputs, pulse outputs, analog
// groups, digital outputs with the injectors, digital inputs. Run on answers that passed the
// pages' checks; a channel that finds no free point is listed in Unplaced().
class ChannelHandOut {
public:
    explicit ChannelHandOut(const CTV3PropertySheet& sheet);

    const std::vector<CodeWrite>& Writes() const { return m_writes; }
    const std::vector<ChannelUse>& Uses() const { return m_uses; }
    // What could not be given a channel ("Pulse input for Arm 1 Meter 2 density"), normally none.
    const std::vector<std::string>& Unplaced() const { return m_unplaced; }

    static constexpr int kFirstInputCode = 301;
    static constexpr int kFirstOutputCode = 501;
    static constexpr int kFirstPulseInputCode = 103; // pulse input 2; 0 and 1 have no codes
    static constexpr int kFirstAnalogCode = 901;

private:
    void armLayout();
    void pulseInputs();
    void meterPulseInputs();
    void pulseOutputs();
    void analogGroups();
    void digitalOutputs();
    void injectors();
    void digitalInputs();

    void config(int code, int n);
    void write(int directory, int code, int index, int n);
    int freePulseInput() const;
    void pulseInput(int j, int function, int arm, int meter);
    void analog(int group, int function, int arm, int meter, int kind);
    void output(int function, int arm = -1, int meter = -1, int product = -1);
    void input(int function, int arm = -1, int meter = -1, int product = -1);
    void point(ChannelUse::Kind kind, int n, int function, int arm, int meter, int product);
    void systemInjector(int k, int injector);
    int nextOutput(int n) const;
    int nextInput(int n) const;

    const CTV3PropertySheet& m_sheet;
    std::vector<CodeWrite> m_writes;
    std::vector<ChannelUse> m_uses;
    std::vector<std::string> m_unplaced;
    std::array<bool, 12> m_pulseInUse{};
    int m_output = 3;
    int m_input = 6;
};

} // namespace velquist
