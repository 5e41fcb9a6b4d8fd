// velquist-cli defs build and defs list against the simulated controller: the files hold the
// definitions the controller serves, and a build that cannot reach the controller leaves the
// definitions folder as it was.
#include "CliRunner.h"
#include "SharedDefinitions.h"
#include "SimLink.h"

#include "bytes/ByteReader.h"
#include "comm/MiniProtocol.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/DataItemCatalogue.h"
#include "platform/FileIo.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

namespace velquist::test {

namespace {

// A definition as the controller's reply to "SV " 04 15 lays it out, read here on its own.
struct Served {
    // The single type byte that opens the reply's payload.
    int type = 0;
    float minimum = 0, maximum = 0;
    std::string name;
    // Built from the name's "{X" suffixes and from whether options exist, in the bit layout that
    // CParam::flags is compared against.
    std::uint16_t flags = 0;
    std::vector<std::string> options;
};

// Sends one "SV " request and parses the reply on its own, so the built files can be checked
// against the controller. It returns nullopt on a failed send, a reply under 7 bytes, or fewer
// than three texts.
std::optional<Served> AskController(MiniProtocol& port, int directoryType, int code)
{
    // The code is split into its hundreds digit and the rest: code 104 gives 1 and 4, code 98
    // gives 0 and 98, and code 1 gives 0 and 1.
    const std::uint8_t request[] = {'S',
                                    'V',
                                    ' ',
                                    0x04,
                                    0x15,
                                    0,
                                    std::uint8_t(directoryType),
                                    0,
                                    0,
                                    0,
                                    std::uint8_t((code / 100) % 10),
                                    0,
                                    std::uint8_t(code % 100)};
    std::vector<std::uint8_t> reply;
    if (!port.SendBinary(request, sizeof request) || port.ReceiveBinary(reply) < 7)
        return std::nullopt;
    // The first 7 reply bytes are skipped as a header. position() counts from after them, hence
    // the 7 + in.position() below.
    ByteReader in(std::span<const std::uint8_t>(reply).subspan(7));
    Served s;
    std::uint8_t type = 0, skip = 0;
    // Fixed part: the type byte, 5 skipped bytes, big-endian minimum and maximum floats, then 2
    // more skipped bytes, which is 16 bytes in all.
    in.u8(type);
    in.skip(5);
    in.f32be(s.minimum);
    in.f32be(s.maximum);
    in.u8(skip);
    in.u8(skip);
    s.type = type;
    std::vector<std::string> texts;
    std::string text;
    // Splits the rest of the reply at zero bytes. Adjacent zeros give empty strings, so each text
    // keeps its position, and a final text without a terminator is still kept.
    for (std::size_t i = 7 + in.position(); i < reply.size(); ++i) {
        if (reply[i] != 0) {
            text += char(reply[i]);
            continue;
        }
        texts.push_back(text);
        text.clear();
    }
    if (!text.empty())
        texts.push_back(text);
    if (texts.size() < 3)
        return std::nullopt;
    // format, name with its "{X" suffixes, description, options
    s.name = texts[1].substr(0, texts[1].find('{'));
    for (std::size_t at = texts[1].find('{'); at != std::string::npos; at = texts[1].find('{', at + 1)) {
        const char letter = at + 1 < texts[1].size() ? texts[1][at + 1] : 0;
        s.flags |= letter == 'O'   ? 0x02
                   : letter == 'S' ? 0x10
                   : letter == 'R' ? 0x20
                   : letter == 'U' ? 0x40
                   : letter == 'H' ? 0x80
                   : letter == 'B' ? 0xB0
                                   : 0;
    }
    // Texts from index 3 on are options, and having any options sets bit 0x01.
    s.options.assign(texts.begin() + 3, texts.end());
    if (!s.options.empty())
        s.flags |= 0x01;
    return s;
}

// "Config (Config.SD3): 346 definitions" -> 346 for each name.
std::map<std::string, int> ListedCounts(const std::string& listing)
{
    std::map<std::string, int> counts;
    // The name may hold dots and spaces, as in "PARAM.DAT", and the parenthesised file is
    // optional. Lines that do not match are ignored, and a repeated name keeps its last count.
    const std::regex line(R"(^([A-Za-z. ]+?)(?: \(.*\))?: (\d+) (?:definitions|data items)$)");
    std::istringstream in(listing);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            counts[m[1]] = std::stoi(m[2]);
    }
    return counts;
}

} // namespace

TEST(CliDefinitionsTest, BuiltFilesHoldTheDefinitionsTheControllerServes)
{
    std::string error;
    // An empty path means the folder could not be had, with the reason in error.
    const auto defs = SharedDefinitions::Folder(error);
    ASSERT_FALSE(defs.empty()) << error;

    struct Case {
        int type;
        int code;
    };
    // These cover a plain and a hybrid-only Config entry, read-only text, an option list, a code
    // below 100, and the other directory kinds.
    const Case cases[] = {
        {CDirectory::Config, 1},   {CDirectory::Config, 14}, // 14: hybrid blending only
        {CDirectory::System, 101}, // read only text
        {CDirectory::System, 104}, // option list
        {CDirectory::System, 98}, // below 100: asked last, found in 800
        {CDirectory::Meter, 102},  {CDirectory::Recipe, 3},  {CDirectory::BayB, 101},
    };
    SimLink link;
    ASSERT_TRUE(link.ports.OpenPort(1, true, nullptr));
    // A dynamic_cast on a reference throws std::bad_cast if port 1 is not a MiniProtocol.
    auto& port = dynamic_cast<MiniProtocol&>(*link.ports.GetPort(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(CDirectory::ShapeOf(c.type).name) + " " + std::to_string(c.code));
        auto served = AskController(port, c.type, c.code);
        ASSERT_TRUE(served);
        CDirectory dir(CDirectory::ShapeOf(c.type));
        ASSERT_TRUE(dir.LoadDefinitionsFile(CDirectory::DefinitionFile(defs, dir.Name())));
        const CParam* p = dir.FindParam(c.code);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->type, served->type);
        // Exact float equality, so the file must carry the very values the controller serves.
        EXPECT_EQ(p->minimum, served->minimum);
        EXPECT_EQ(p->maximum, served->maximum);
        EXPECT_EQ(p->name, served->name);
        EXPECT_EQ(p->flags, served->flags);
        EXPECT_EQ(p->options, served->options);
    }

    // defs list counts what a document loads from each file.
    TempDir home;
    // The --catalogue flag lists the data-item catalogue instead of the directory definitions.
    const CliResult all = RunCli({"defs", "list", "--defs", defs.string()}, home.path());
    const CliResult items = RunCli({"defs", "list", "--catalogue", "--defs", defs.string()}, home.path());
    ASSERT_EQ(all.exitCode, 0) << all.err;
    ASSERT_EQ(items.exitCode, 0) << items.err;
    std::map<std::string, int> loaded;
    for (int type : CDirectory::ChainOrder()) {
        CDirectory dir(CDirectory::ShapeOf(type));
        ASSERT_TRUE(dir.LoadDefinitionsFile(CDirectory::DefinitionFile(defs, dir.Name())));
        loaded[dir.Name()] = int(dir.Records().size());
    }
    // The whole maps are compared, so a directory listed in addition, left out, or with a
    // different count fails.
    EXPECT_EQ(ListedCounts(all.out), loaded);
    DataItemCatalogue catalogue;
    ASSERT_TRUE(catalogue.LoadFromFile(defs / DataItemCatalogue::kFileName));
    // The catalogue listing must have exactly one counted line, for PARAM.DAT.
    EXPECT_EQ(ListedCounts(items.out), (std::map<std::string, int>{{"PARAM.DAT", int(catalogue.size())}}));
}

TEST(CliDefinitionsTest, BuildWithoutControllerFailsAndLeavesTheFolderAsItWas)
{
    TempDir home;
    const auto defs = home / "defs";
    std::filesystem::create_directories(defs);
    const std::vector<std::uint8_t> old = {1, 2, 3};
    // These three bytes are not a definition file. They only mark whether the build replaced or
    // removed the existing file.
    ASSERT_TRUE(FileIo::WriteAtomically(defs / "Config.SD3", old));

    SimProcess silent({"--drop", "1"}); // a controller that never answers: one time-out
    struct Case {
        std::string port;
        std::string message;
    };
    // The first case names a device path that does not exist; the second reaches a simulator that
    // never replies.
    const Case cases[] = {
        {(home / "no-such-line").string(),
         "Unable to open Com1 (" + (home / "no-such-line").string() + ") - Not found or in use\n"},
        {silent.Link(), "Error on COM1: - Timeout waiting for response\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const CliResult r = RunCli({"--port", c.port, "defs", "build", "--defs", defs.string()}, home.path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(defs))
            files.push_back(e.path().filename().string());
        // Exactly one entry must remain, so the build left no partial or temporary files behind.
        EXPECT_EQ(files, std::vector<std::string>{"Config.SD3"});
        EXPECT_EQ(FileIo::ReadAll(defs / "Config.SD3"), old);
    }
    // A folder that the build had to create is not left behind either.
    const CliResult r =
        RunCli({"--port", cases[0].port, "defs", "build", "--defs", (home / "new").string()}, home.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(home / "new"));
}

} // namespace velquist::test
