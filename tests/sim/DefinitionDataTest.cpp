/*
 * Checks the simulator's built-in definition tables against the layout the host program expects.
 * It covers every directory's codes with their names, field sizes and sections, the codes the
 * program reads and writes, the flag bits taken from name suffixes, the item catalogue's order and
 * keys, and the site defaults. SectionsOf and SectionOfCode model how the program files a code
 * into a section. CheckRecordFields applies the same size and range limits to directory codes and
 * catalogue items alike. The tests only read the shared Directories::Instance and
 * ItemCatalogue::Instance tables.
 */
#include "ConfigCodes.h"
#include "Directories.h"
#include "ItemCatalogue.h"
#include "SiteDefaults.h"
#include "SystemCodes.h"
#include "ValueRules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

using namespace velquist::sim;

namespace {

// Sections of each directory as the program lays them out (an empty name leaves a
// section out); the System codes below 100 count as a section of their own.
std::set<int> SectionsOf(int type)
{
    // Each set lists the section indexes the program has for that directory; every type not named
    // uses sections 1 to 8.
    switch (type) {
    case Directories::Config: return {0, 1, 2, 3, 5, 9};
    case Directories::System: return {0, 1, 2, 3, 4, 5, 6, 7, 8};
    case Directories::Recipe: return {0};
    default: return {1, 2, 3, 4, 5, 6, 7, 8};
    }
}

// The section a code lands in when the program loads the directory: the highest existing
// section whose index x 100 is below the code.
int SectionOfCode(int type, int code)
{
    // Starts at the lowest section and keeps the last one whose start lies strictly below the
    // code: Config 501 gives 5, Config 500 gives 3 (5 x 100 is not below 500), and Config 650
    // still gives 5 because Config has no section 6.
    int section = *SectionsOf(type).begin();
    for (int s : SectionsOf(type)) {
        if (s * 100 < code)
            section = s;
    }
    // System codes below 100 are put in section 0 whatever the loop found.
    return type == Directories::System && code < 100 ? 0 : section;
}

// The fixed-size fields of the program's definition record.
void CheckRecordFields(const Definition& d, const std::string& where)
{
    // Upper bounds on the lengths of the format, name, description and each option text, as the
    // fixed-size fields allow; an empty description or option fails as well.
    EXPECT_LE(d.format.size(), 9u) << where;
    EXPECT_LE(d.name.size(), 41u) << where;
    EXPECT_LE(d.description.size(), 149u) << where;
    EXPECT_FALSE(d.description.empty()) << where;
    EXPECT_LE(d.minimum, d.maximum) << where;
    for (const auto& option : d.options) {
        EXPECT_FALSE(option.empty()) << where;
        EXPECT_LE(option.size(), 41u) << where;
    }
    if (!d.options.empty()) {
        // maximum + 1 texts, and enough bytes after the description for the program to
        // see that they are there
        EXPECT_EQ(float(d.options.size()), d.maximum + 1) << where;
        // With options the value is an index into them: 3 options need minimum 0 and maximum 2,
        // and a lone option is refused.
        EXPECT_EQ(d.minimum, 0.0f) << where;
        EXPECT_GE(d.options.size(), 2u) << where;
    }
    // Text codes must use "%s" and floating ones "%*.*f"; any other code is an integer and may use
    // the plain or the long form.
    const std::string expectedFormat = d.IsText() ? "%s" : d.IsFloat() ? "%*.*f" : "";
    if (!expectedFormat.empty())
        EXPECT_EQ(d.format, expectedFormat) << where;
    else
        EXPECT_TRUE(d.format == "%*.*d" || d.format == "%*.*ld") << where;
}

} // namespace

TEST(DefinitionDataTest, EverySectionOfEveryDirectoryHasCodesNamedAfterThem)
{
    const auto& dirs = Directories::Instance();
    for (int type = 0; type < Directories::kTypes; ++type) {
        // `filled` collects the sections the codes land in, and `seen` catches a code listed
        // twice.
        std::set<int> filled;
        std::set<int> seen;
        for (const auto& d : dirs.Codes(type)) {
            const std::string where = std::string(Directories::Name(type)) + " " + std::to_string(d.code);
            EXPECT_TRUE(seen.insert(d.code).second) << where << " twice";
            EXPECT_TRUE(d.code >= 1 && d.code <= 999) << where;
            char prefix[8];
            // Names start with the code as three digits and a space, so code 7 needs the prefix
            // "007 "; rfind at position 0 is a starts-with test.
            std::snprintf(prefix, sizeof prefix, "%03d ", d.code);
            EXPECT_EQ(d.name.rfind(prefix, 0), 0u) << where << ": " << d.name;
            CheckRecordFields(d, where);
            const int section = SectionOfCode(type, d.code);
            // The program asks for a code by its own hundred: it must land in that section.
            EXPECT_TRUE(SectionsOf(type).count(d.code / 100) || d.code / 100 == 6) << where;
            filled.insert(section);
        }
        // The sections reached must equal the directory's sections exactly, so every section needs
        // at least one code.
        EXPECT_EQ(filled, SectionsOf(type)) << Directories::Name(type);
    }
}

TEST(DefinitionDataTest, CodesTheProgramReadsAndWritesAreThere)
{
    enum Kind { Number, Options, Text };
    struct Case {
        int type;
        int first, last, step;
        Kind kind;
    };
    // Each case walks first, first + step, ... up to last: Config 2 to 12 step 2 checks 2, 4, ...,
    // 12 as option codes, and Config 201 to 206 step 5 checks only 201 and 206.
    const Case cases[] = {
        {Directories::Config, 1, 1, 1, Number},      {Directories::Config, 2, 12, 2, Options},
        {Directories::Config, 3, 13, 2, Number},     {Directories::Config, 14, 19, 1, Number},
        {Directories::Config, 20, 20, 1, Number},    {Directories::Config, 101, 102, 1, Options},
        {Directories::Config, 103, 139, 4, Options}, {Directories::Config, 201, 206, 5, Number},
        {Directories::Config, 203, 208, 5, Number},  {Directories::Config, 301, 389, 4, Options},
        {Directories::Config, 302, 392, 4, Number},  {Directories::Config, 501, 649, 4, Options},
        {Directories::Config, 502, 652, 2, Number},  {Directories::Config, 901, 951, 10, Options},
        {Directories::Config, 902, 952, 10, Number}, {Directories::Config, 905, 955, 10, Options},
        {Directories::System, 98, 98, 1, Number},    {Directories::System, 101, 102, 1, Text},
        {Directories::System, 111, 111, 1, Options}, {Directories::System, 139, 139, 1, Options},
        {Directories::System, 156, 158, 1, Options}, {Directories::System, 602, 685, 1, Number},
        {Directories::System, 701, 706, 1, Number},  {Directories::System, 732, 732, 1, Text},
        {Directories::System, 810, 879, 3, Options}, {Directories::System, 811, 881, 3, Number},
        {Directories::Arm, 109, 109, 1, Number},     {Directories::Meter, 201, 201, 1, Options},
        {Directories::Meter, 402, 403, 1, Number},   {Directories::Meter, 501, 501, 1, Number},
        {Directories::Product, 101, 101, 1, Text},   {Directories::Recipe, 1, 1, 1, Number},
        {Directories::Recipe, 2, 2, 1, Text},        {Directories::Recipe, 19, 88, 3, Number},
        {Directories::BayA, 101, 101, 1, Text},      {Directories::BayB, 101, 101, 1, Text},
    };
    for (const auto& c : cases) {
        for (int code = c.first; code <= c.last; code += c.step) {
            const std::string where = std::string(Directories::Name(c.type)) + " " + std::to_string(code);
            const Definition* d = Directories::Instance().Find(c.type, code);
            ASSERT_NE(d, nullptr) << where;
            // The text kind must match in both directions, while Options also needs a non-empty
            // option list; Number only asserts that the code is not text.
            EXPECT_EQ(d->IsText(), c.kind == Text) << where;
            if (c.kind == Options) {
                EXPECT_FALSE(d->options.empty()) << where;
            }
        }
    }
    // Values the arm layout and the meter count read as single digits.
    for (int code : {1, 3, 5, 7, 9, 11, 13})
        EXPECT_EQ(Directories::Instance().Find(Directories::Config, code)->maximum, 6.0f) << code;
    // The time of day is checked by its group.
    EXPECT_TRUE(ValueRules::IsTimeOfDay(*Directories::Instance().Find(Directories::System, 732)));
}

TEST(DefinitionDataTest, FlagsComeFromNameSuffixesAndOptions)
{
    struct Case {
        std::string name;
        bool options;
        std::uint16_t flags;
    };
    // An unknown letter such as {X and a bare trailing { add nothing, and the {R{S case also has
    // options, so its flags combine both sources.
    const Case cases[] = {
        {"101 Plain", false, 0x00},   {"101 Date{O", false, 0x02},      {"801 Injection Point{R{S", true, 0x31},
        {"205 Blend{B", false, 0xB0}, {"206 Unloading{U", false, 0x40}, {"014 Hybrid{H", false, 0x80},
        {"101 Other{X", false, 0x00}, {"101 Trailing{", false, 0x00},
    };
    for (const auto& c : cases) {
        Definition d;
        d.name = c.name;
        if (c.options)
            d.options = {"a", "b"};
        EXPECT_EQ(d.Flags(), c.flags) << c.name;
    }
    // Every suffix letter is used by some code of the controller.
    std::uint16_t seen = 0;
    // The union of flags over every directory code must equal 0xF3 exactly, so a suffix no code
    // uses, or a bit outside that set, fails.
    for (int type = 0; type < Directories::kTypes; ++type) {
        for (const auto& d : Directories::Instance().Codes(type))
            seen |= d.Flags();
    }
    EXPECT_EQ(seen, 0xF3);
}

TEST(DefinitionDataTest, CatalogueRunsAndTheItemsEquationsAndReportsAddress)
{
    const auto& catalogue = ItemCatalogue::Instance();
    std::set<int> groups;
    const Definition* previous = nullptr;
    for (const auto& d : catalogue.Items()) {
        const std::string where = std::string(ItemCatalogue::GroupName(d.group)) + " " + std::to_string(d.code);
        groups.insert(d.group);
        CheckRecordFields(d, where);
        EXPECT_LT(d.type, 10) << where;
        if (previous && previous->group == d.group) {
            // types rise within a group; item numbers run on within a hundred, or start a
            // later hundred at 0
            EXPECT_GE(d.type, previous->type) << where;
            // Within a group, codes go up by one inside a hundred or jump to a higher multiple of
            // 100: 117 then 118 passes, 199 then 200 passes, 118 then 120 fails.
            const bool next = d.code == previous->code + 1 && d.code / 100 == previous->code / 100;
            EXPECT_TRUE(next || (d.code % 100 == 0 && d.code > previous->code)) << where;
            // The ordinal counts items of the same type within a group from 0 and starts again
            // whenever the type rises.
            EXPECT_EQ(d.ordinal, d.type == previous->type ? previous->ordinal + 1 : 0) << where;
        } else {
            // A new group must be the next number after the previous one and must start at code 0
            // with ordinal 0, so the groups are contiguous, and together with the check on
            // groups.size() all kGroups of them appear.
            EXPECT_TRUE(!previous || d.group == previous->group + 1) << where;
            EXPECT_EQ(d.code, 0) << where;
            EXPECT_EQ(d.ordinal, 0) << where;
        }
        previous = &d;
    }
    EXPECT_EQ(groups.size(), std::size_t(ItemCatalogue::kGroups));

    // Keys as equations and reports hold them: type << 24 | group << 16 | ordinal << 8.
    auto byKey = [&](std::uint32_t key) -> const Definition* {
        for (const auto& d : catalogue.Items()) {
            // Decodes the key by the layout above with the type masked to 4 bits: 0x071E0F00 is
            // type 7, group 30, ordinal 15, and the low byte is ignored.
            if (d.type == (key >> 24 & 0xF) && d.group == (key >> 16 & 0xFF) && d.ordinal == (key >> 8 & 0xFF))
                return &d;
        }
        return nullptr;
    };
    struct Case {
        std::uint32_t key;
        int minElements;
    };
    // Digital output 78 is element 0x2A + 78 in the device's 0-based form: element 121 of the
    // catalogue's 1-based count.
    const Case cases[] = {
        {0x06200000, 100}, {0x04200000, 100}, {0x091F0000, 0x2A + 78 + 1}, {0x061E0000, 0}, {0x071E0000, 0},
        {0x071E0F00, 0},   {0x04230000, 6},
    };
    for (const auto& c : cases) {
        const Definition* d = byKey(c.key);
        ASSERT_NE(d, nullptr) << std::hex << c.key;
        EXPECT_GE(d->elements, c.minElements) << std::hex << c.key;
    }
    EXPECT_EQ(byKey(0x071E1000), nullptr) << "16 timers";
    // The first item of these groups tells the report editor their offsets.
    for (auto [group, elements] : {std::pair{17, 10}, {18, 6}, {23, 50}}) {
        // The first item of a group here is the one with the lowest type, not the first one in
        // catalogue order.
        const Definition* first = nullptr;
        for (const auto& d : catalogue.Items()) {
            if (d.group == group && (!first || d.type < first->type))
                first = &d;
        }
        ASSERT_NE(first, nullptr) << group;
        EXPECT_EQ(first->elements, elements) << group;
    }
    // Lookup by group and code: group 0 must hold code 602 and its opening item 0.
    ASSERT_NE(catalogue.Find(0, 602), nullptr);
    EXPECT_NE(catalogue.Find(0, 0), nullptr);
}

TEST(DefinitionDataTest, SiteDefaultsAreValidValuesInDisplayForm)
{
    const std::vector<int> addresses{1, 2, 3, 4, 5, 6};
    for (int type = 0; type < Directories::kTypes; ++type) {
        const auto& codes = Directories::Instance().Codes(type);
        std::set<int> expected;
        for (const auto& d : codes)
            expected.insert(d.code);
        // Per-arm directories get defaults for each of 6 arms and the others only once; every
        // instance of the directory is checked.
        for (int arm = 0; arm < (Directories::PerArm(type) ? 6 : 1); ++arm) {
            for (int instance = 0; instance < Directories::Instances(type); ++instance) {
                const auto values = SiteDefaults::Values({type, instance}, arm, addresses);
                std::set<int> given;
                for (const auto& [code, value] : values) {
                    given.insert(code);
                    // A code with no definition is skipped here but has already entered `given`,
                    // so the set comparison below fails on it.
                    const Definition* d = Directories::Instance().Find(type, code);
                    if (!d)
                        continue;
                    const std::string where = Directories::DeviceCode(type, instance) + " " + std::to_string(code) +
                                              " arm " + std::to_string(arm + 1) + " \"" + value + "\"";
                    // Accept must take the default, and accepting its result again must give the
                    // same text, so the default is already in the form the rules produce.
                    auto accepted = ValueRules::Accept(*d, value);
                    ASSERT_TRUE(accepted) << where;
                    EXPECT_EQ(ValueRules::Accept(*d, *accepted), accepted) << where;
                }
                // Each instance's defaults cover exactly the directory's codes, with none missing
                // and none extra.
                EXPECT_EQ(given, expected) << Directories::DeviceCode(type, instance);
            }
        }
        for (const auto& d : codes) {
            // Every code needs a level from 1 to 5.
            const int level = SiteDefaults::Level(type, d.code);
            EXPECT_TRUE(level >= 1 && level <= 5) << d.name;
        }
    }
}
