// The command line's answers checked as the wizard's pages would let them through.
#include "wizard/AnswerCheck.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/WizardAnswersJson.h"

#include <gtest/gtest.h>

using namespace velquist;

// Each case reads answers from JSON into a fresh property sheet and expects AnswerCheck::Check to
// return the wizard's refusal message, or an empty string when the answers pass.
TEST(AnswerCheck, RefusesWhatThePagesDoNotOffer)
{
    // The message is compared whole with Check's result, and "" means the answers are accepted.
    struct Case {
        const char* json;
        const char* message;
    };
    // An empty object sets no arm, so arm 1 stays "Arm Not Used" and is refused. Without the
    // extended I/O board only 3 meters exist, so arm 4 finds none left. The straight arm's 3
    // outputs plus 36 general ones make 39 against the limit of 38. A side-stream meter that names
    // its own temperature transducer is refused, while naming meter 2's passes. Six general analog
    // outputs pass alone but fail once an analog control valve is added.
    const Case cases[] = {
        {R"({"arms": [{"type": "Straight Product Arm"}]})", ""},
        {R"({})", "Arm 1 cannot be \"Arm Not Used\": the wizard needs at least one arm"},
        {R"({"arms": [{"type": "Straight Product Arm"}, {}, {"type": "Straight Product Arm"}]})",
         "Arm 3 cannot be configured after an unused arm"},
        {R"({"arms": [{"type": "Straight Product Arm"}, {"injectors": [{}]}]})",
         "Arm 2 is not used and cannot have additive injectors"},
        {R"({"second_display": false, "arms": [{"type": "Straight Product Arm"}, {"type": "Straight Product Arm"},
             {"type": "Straight Product Arm"}]})",
         "Arm 3 cannot be configured without the second display (only arms 1 and 2)"},
        {R"({"extended_io_board": false, "arms": [{"type": "Straight Product Arm"}, {"type": "Straight Product Arm"},
             {"type": "Straight Product Arm"}, {"type": "Straight Product Arm"}]})",
         "Arm 4 cannot be configured: the arms before it use all 3 meters"},
        {R"({"arms": [{"type": "Straight Product Arm"}, {"type": "6-Product Ratio Blending Arm"}]})",
         "Arm 2: a 6-Product Ratio Blending Arm needs 6 meters; 5 of the 6 meters are left"},
        {R"({"arms": [{"type": "Straight Product Arm", "block_valve_outputs": true}]})",
         "Arm 1: block valve outputs and feedback are for sequential blending arms only"},
        {R"({"transmitter_security": true, "arms": [{"type": "Straight Product Arm"}]})",
         "Transmitter security needs dual pulse transmitters and fewer than 5 meters"},
        {R"({"arms": [{"type": "Side-Stream Blending Arm", "meters": [{"temperature": "Arm1Mtr1"}]}]})",
         "Arm 1 Meter 1: the temperature transducer shares no other configured meter's"},
        {R"({"arms": [{"type": "Side-Stream Blending Arm", "meters": [{"temperature": "Arm1Mtr2"}]}]})", ""},
        {R"({"general_purpose_analog_outputs": 6, "arms": [{"type": "Straight Product Arm",
             "meters": [{"control_valve": "Analog"}]}]})",
         "Analog I/O channels requested exceeds that available (6)"},
        {R"({"arms": [{"type": "Straight Product Arm", "injectors": [{"type": "Additive Board Injector"}]}]})",
         "Additive 1: an Additive Board Injector needs an additive interface board"},
        {R"({"additive_boards": 1, "arms": [{"type": "Straight Product Arm",
             "injectors": [{"type": "Additive Board Injector", "pump_output": true}]}]})",
         "Additive 1: an Additive Board Injector has no pump output"},
        {R"({"arms": [{"type": "Straight Product Arm", "injectors": [{"type": "Piston", "meters": [1]}]}]})",
         "Additive 1: meters can be chosen only on ratio and side-stream arms"},
        {R"({"arms": [{"type": "2-Product Ratio Blending Arm", "injectors": [{"type": "Piston", "meters": [3]}]}]})",
         "Additive 1: Arm 1 has 2 meters"},
        {R"({"arms": [{"type": "Straight Product Arm", "injectors": [{"type": "Metered Injector"},
             {"type": "Metered Injector"}, {"type": "Metered Injector"}, {"type": "Metered Injector"},
             {"type": "Metered Injector"}]}]})",
         "The maximum number of Metered Injectors (4) is already used. No more can be assigned."},
        {R"({"arms": [{"type": "Straight Product Arm"}], "general_purpose_outputs": 36})",
         "Configured outputs (39) exceed limit (38). Reduce selected outputs."},
        {R"({"arms": [{"type": "Straight Product Arm"}], "pulse_outputs": [{}, {"source_arm": 2}]})",
         "Pulse Output #2: Arm 2 is not configured"},
        {R"({"arms": [{"type": "Straight Product Arm"}], "pulse_outputs": [{"source_arm": 1,
             "pulses": "Meter 1 Pulses"}]})",
         "Pulse Output #1: Arm 1 offers no Meter 1 Pulses"},
        {R"({"arms": [{"type": "Straight Product Arm"}], "general_purpose_analog_outputs": 6,
             "general_purpose_inputs": 1})",
         ""},
    };
    // The cases run in order within one test, so an ASSERT failure in one of them stops all the
    // cases after it.
    for (const Case& c : cases) {
        // Every failure is tagged with its JSON, so the failing case can be told apart from the
        // rest.
        SCOPED_TRACE(c.json);
        // A new sheet per case keeps one case's answers from carrying into the next.
        CTV3PropertySheet s;
        std::string error;
        // A read failure aborts with the reader's error, because every JSON here is meant to parse
        // and only Check's verdict is under test.
        ASSERT_TRUE(WizardAnswersJson::Read(c.json, s, error)) << error;
        EXPECT_EQ(AnswerCheck::Check(s), c.message);
    }
}
