// The answer files of velquist-cli new: what they set, and what they refuse with which key.
#include "platform/FileIo.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/WizardAnswersJson.h"

#include <gtest/gtest.h>

using namespace velquist;

// Reads the same small-site fixture the hand-out test builds its sheet from, and checks a spread
// of what it sets: arm types, per-meter choices, the shared temperature whose source is arm 2
// meter 1 given as ShareSource(1, 0), the injectors and the first pulse output.
TEST(WizardAnswersJson, ReadsTheSmallSite)
{
    const auto text = FileIo::ReadAll(std::filesystem::path(VELQUIST_FIXTURES_DIR) / "wizard" / "small-site.json");
    ASSERT_TRUE(text);
    CTV3PropertySheet s;
    std::string error;
    // The error text is streamed into the failure message, so a refused fixture shows the key and
    // the reason.
    ASSERT_TRUE(WizardAnswersJson::Read(std::string(text->begin(), text->end()), s, error)) << error;
    EXPECT_EQ(s.arms[0].type, 1);
    EXPECT_TRUE(s.arms[0].remoteStop);
    EXPECT_EQ(s.arms[0].meters[0].temperature, CTV3PropertySheet::Rtd);
    EXPECT_EQ(s.arms[1].type, 7);
    EXPECT_EQ(s.arms[1].meters[0].valve, CTV3PropertySheet::TwoStageValve);
    EXPECT_EQ(s.arms[1].meters[0].density, CTV3PropertySheet::Frequency);
    EXPECT_EQ(s.arms[1].meters[1].temperature, CTV3PropertySheet::kTemperatureShared);
    EXPECT_EQ(s.arms[1].meters[1].temperatureSource, CTV3PropertySheet::ShareSource(1, 0));
    EXPECT_EQ(s.arms[1].injectors, 1);
    EXPECT_EQ(s.injectors[0].type, 2);
    EXPECT_TRUE(s.injectors[0].pumpOutput);
    EXPECT_EQ(s.injectors[1].type, 7);
    EXPECT_EQ(s.injectors[1].plumbing, 2);
    EXPECT_EQ(s.pulseOutputs[0].source, 2);
    EXPECT_EQ(s.pulseOutputs[0].selection, 1);
    EXPECT_EQ(s.pulseOutputs[0].pulsesPerUnit, 10.0);
    EXPECT_EQ(s.pulseOutputs[0].maxFrequency, 1000);
    EXPECT_TRUE(s.securitySwitch);
    EXPECT_TRUE(s.alarm);
    EXPECT_EQ(s.generalAnalogOutputs, 1);
}

// Only arm 0's type is given: every other answer must stay as a default sheet holds it, and the
// chosen sequential type sets arm 0's block valve outputs to 1 while arm 1's stays -1.
TEST(WizardAnswersJson, LeftOutKeysKeepTheWizardsAnswers)
{
    CTV3PropertySheet s;
    std::string error;
    ASSERT_TRUE(WizardAnswersJson::Read(R"({"arms": [{"type": "3-product sequential blending arm"}]})", s, error))
        << error;
    EXPECT_EQ(s.arms[0].type, 3);
    EXPECT_EQ(s.arms[0].address, 1);
    EXPECT_EQ(s.arms[0].blockValveOutputs, 1); // as its detail page starts
    EXPECT_TRUE(s.arms[0].productPump);
    // Arm 1 is not named in the file, so its block valve answer is still the -1 of a fresh sheet.
    EXPECT_EQ(s.arms[1].blockValveOutputs, -1);
    EXPECT_EQ(s.port, 1);
    EXPECT_TRUE(s.extendedBoard);
}

// Each case pairs one refused file with the start of its message; messages name the key path, such
// as arms[0].meters[1], and may go on with the allowed choices or the parser's detail, so only the
// prefix is compared.
TEST(WizardAnswersJson, Refusals)
{
    struct Case {
        const char* json;
        const char* error; // the start of the message
    };
    const Case cases[] = {
        {"[1]", "the answers must be a JSON object"},
        {"{\"port\": 1,}", "not valid JSON: "},
        {"{\"prot\": 1}", "prot: is not a key of the wizard's answers"},
        {"{\"port\": 10}", "port: must be from 1 to 9"},
        {"{\"port\": 1.5}", "port: must be a whole number from 1 to 9"},
        {"{\"port\": 18446744073709551615}", "port: must be from 1 to 9"},
        {"{\"second_display\": 1}", "second_display: must be true or false"},
        {"{\"port\": 1, \"port\": 2}", "the key \"port\" appears twice in one object"},
        {"{\"arms\": [{\"type\": \"Straight\"}]}", "arms[0].type: must be one of \"Arm Not Used\""},
        {"{\"arms\": [1]}", "arms[0]: must be an object"},
        {"{\"arms\": [{}, {}, {}, {}, {}, {}, {}]}", "arms: may hold at most 6 entries"},
        {"{\"arms\": [{\"type\": \"Straight Product Arm\", \"meters\": [{}, {}]}]}",
         "arms[0].meters[1]: a Straight Product Arm has 1 meter(s)"},
        {"{\"arms\": [{\"type\": \"Straight Product Arm\", \"meters\": [{\"density\": \"RTD\"}]}]}",
         "arms[0].meters[0].density: must be one of \"N/A\""},
        {"{\"arms\": [{\"type\": \"Straight Product Arm\", \"meters\": [{\"pressure\": \"Arm7Mtr1\"}]}]}",
         "arms[0].meters[0].pressure: names no meter"},
        {"{\"arms\": [{\"injectors\": [{\"meters\": [0]}]}]}", "arms[0].injectors[0].meters: must be a list"},
        {"{\"arms\": [{\"injectors\": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}, {\"injectors\": [{}, {}, "
         "{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]}]}",
         "arms[1].injectors[11]: the wizard has 24 additive injectors in all"},
        {"{\"pulse_outputs\": [{\"max_frequency\": 3501}]}", "pulse_outputs[0].max_frequency: must be from 0 to 3500"},
        {"{\"pulse_outputs\": [{\"volume\": \"gsv\", \"pulses_per_unit\": -1}]}",
         "pulse_outputs[0].pulses_per_unit: must be a number from 0 to 9999.999"},
        {"{\"arms\": [{\"injectors\": [{\"meters\": [[[[[[1]]]]]]}]}]}",
         "the answers are nested deeper than the wizard's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        CTV3PropertySheet s;
        // Port 5 is a value no case sets, so finding it unchanged after the read shows that a
        // refused file leaves the sheet as it was rather than reset or half filled.
        s.port = 5;
        std::string error;
        EXPECT_FALSE(WizardAnswersJson::Read(c.json, s, error));
        // substr of the prefix's length accepts any tail; if error is shorter than the prefix,
        // substr returns all of it and the comparison fails, as it must.
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
        EXPECT_EQ(s.port, 5); // a refused file changes nothing
    }
}
