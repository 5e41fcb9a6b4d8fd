/*
 * Exercises ParamEditFlow, which commits an edited value to a parameter. With no identified device
 * the value is stored only in the document; once a controller is identified, commands are sent to
 * it. TransferFixture supplies the document, the ports, a recording controller and a list of UI
 * messages. Commit takes the edit target, the typed text and a security level, returns whether the
 * edit took effect, and pads the value to the parameter's width. IsClockCode, LevelFixed and
 * ValueIndex decide which codes and instances get special handling.
 */
#include "views/ParamEditFlow.h"

#include "model/CDirectory.h"
#include "model/CParam.h"
#include "transfer/DeviceConnection.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

TEST(ParamEditFlow, OfflineEditStoresTheDisplayForm)
{
    test::TransferFixture f;
    CDirectory* config = f.doc->FirstDirectory(CDirectory::Config);
    ParamEditFlow::Target t{config, config->FindParam(301), 0, 0}; // width 2
    CParam* p = config->FindParam(1);
    p->width = 3;
    // The target starts on code 301 but its param is replaced by code 1, now width 3, which is why
    // "5" is stored as "005".
    t.param = p;
    ASSERT_TRUE(ParamEditFlow::Commit(*f.doc, f.ports, t, "5", 2));
    EXPECT_EQ(p->Value(0), "005");
    EXPECT_EQ(p->securityLevel, 2);
    EXPECT_TRUE(f.controller->commands.empty());
}

TEST(ParamEditFlow, OnlineEditsAreSentAndRefusalsRestoreTheValue)
{
    test::TransferFixture f;
    // Identification puts the document online, so the commit below goes through the controller.
    ASSERT_EQ(DeviceConnection(*f.doc, f.ports).Identify(false), CTarn3Doc::Programmable);
    CDirectory* system = f.doc->FirstDirectory(CDirectory::System);
    CParam* alarm = system->FindParam(602);
    alarm->SetValue(0, "1");
    // Clearing drops whatever identification sent, so Texts() holds only this edit's commands.
    f.controller->commands.clear();
    ParamEditFlow::Target t{system, alarm, 0, 0};
    ASSERT_TRUE(ParamEditFlow::Commit(*f.doc, f.ports, t, "5", 3));
    EXPECT_EQ(alarm->Value(0), "005") << "the value the controller echoes back";
    EXPECT_EQ(alarm->securityLevel, 3);
    // The first command carries the padded value; the second ends in 4 for security level 3.
    EXPECT_EQ(f.controller->Texts(), (std::vector<std::string>{"PC SY 602 005", "XC SY 602 4"}));

    // Locking the fixture makes the controller refuse, and the refusal must leave the value and
    // the Identified connection state untouched.
    f.locked = true;
    EXPECT_FALSE(ParamEditFlow::Commit(*f.doc, f.ports, t, "7", 3)) << "a refusal changes nothing";
    EXPECT_EQ(alarm->Value(0), "005") << "refused: the old value is back";
    EXPECT_EQ(f.ui.messages.back(), "Unable to set System 602 Code 602 to 007 \n - Must be in Program Mode");
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::Identified);
}

TEST(ParamEditFlow, ClockCodesAndFixedLevels)
{
    test::TransferFixture f;
    CDirectory* system = f.doc->FirstDirectory(CDirectory::System);
    CDirectory* recipe = f.doc->FirstDirectory(CDirectory::Recipe);
    CDirectory* meter = f.doc->FirstDirectory(CDirectory::Meter);
    EXPECT_TRUE(ParamEditFlow::IsClockCode({system, system->FindParam(101), 0, 0}));
    EXPECT_FALSE(ParamEditFlow::IsClockCode({system, system->FindParam(111), 0, 0}));
    struct Case {
        const char* what;
        ParamEditFlow::Target t;
        bool fixed;
    };
    // Recipe instance 1, the second recipe, is fixed while the first is not, and both meter cases
    // other than meter 1 of arm 1 are fixed.
    const Case cases[] = {
        {"System 156", {system, system->FindParam(156), 0, 0}, true},
        {"System 602", {system, system->FindParam(602), 0, 0}, false},
        {"recipe 2", {recipe, recipe->FindParam(1), 1, 0}, true},
        {"recipe 1", {recipe, recipe->FindParam(1), 0, 0}, false},
        {"meter 1 of arm 2", {meter, meter->FindParam(201), 0, 1}, true},
        {"meter 2 of arm 1", {meter, meter->FindParam(201), 1, 0}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParamEditFlow::LevelFixed(c.t), c.fixed) << c.what;
    // The index is the instance plus six per arm index, here 2 + 1 * 6.
    EXPECT_EQ(ParamEditFlow::ValueIndex({meter, meter->FindParam(201), 2, 1}), 2 + 6);
}
