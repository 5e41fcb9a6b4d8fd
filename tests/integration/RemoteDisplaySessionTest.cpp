// The hand-over of the line to a companion display program against the simulated controller:
// the mode request, the companion's session (display refresh, key presses, end) over the
// same COM number, and the device check that takes the line back.
#include "SimLink.h"

#include "document/CTarn3Doc.h"
#include "model/DefinitionSource.h"
#include "platform/ProgramStarter.h"
#include "retrieval/DisplayMessage.h"
#include "retrieval/RemoteDisplayLaunch.h"
#include "retrieval/RemoteDisplaySession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velquist::test {

namespace {

// The hand-over needs no program-code definitions.
class NoDefinitions : public DefinitionSource {
public:
    NoDefinitions() : DefinitionSource({}) {}
    bool Load(CDirectory&) const override { return false; }
};

// Find reports every program as present under /bin, and Start only records its arguments and
// claims success, so the test plays the companion program itself.
class RecordingStarter : public ProgramStarter {
public:
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> Find(const std::string& name) const override { return "/bin/" + name; }
    bool Start(const std::filesystem::path&, const std::vector<std::string>& args) override
    {
        arguments = args;
        return true;
    }
};

struct HandOver {
    // link is declared before doc, so it is built first and its ui exists when doc is given it.
    explicit HandOver(std::vector<std::string> simArgs) : link(std::move(simArgs)), doc(NoDefinitions(), link.ui)
    {
        doc.OnNewDocument();
        doc.SetPort(1);
        // The hand-over is tested with the Minicomputer protocol on COM1.
        doc.SetProtocol(CTarn3Doc::Minicomputer);
    }
    // Each call builds a new launch over the same document, ports and starter.
    RemoteDisplayLaunch Launch() { return RemoteDisplayLaunch(doc, link.ports, starter); }
    bool SimReceived(const std::string& text) const
    {
        // Matches a substring of any frame text the simulator has recorded.
        const auto frames = link.sim.FrameTextsReceived();
        return std::any_of(frames.begin(), frames.end(),
                           [&](const std::string& f) { return f.find(text) != std::string::npos; });
    }

    SimLink link;
    CTarn3Doc doc;
    RecordingStarter starter;
};

} // namespace

TEST(RemoteDisplaySessionTest, RemoteDisplayKeysReachTheControllerAndTheLineComesBack)
{
    HandOver h({"--verbose"});
    ASSERT_TRUE(h.link.sim.Running());
    auto launch = h.Launch();
    // On failure the last UI message, if there is one, explains the refusal.
    ASSERT_TRUE(launch.OnRemoteDisplay()) << (h.link.ui.messages.empty() ? "" : h.link.ui.messages.back());
    EXPECT_EQ(h.starter.arguments, (std::vector<std::string>{"MASTER", "COM1", "QUAD"}));
    // The launch gives up COM1 so that the companion's session can open the same number.
    EXPECT_EQ(h.link.ports.GetPort(1), nullptr);

    // The companion's side, over the same COM number.
    RemoteDisplaySession session(h.link.ports, 1);
    ASSERT_TRUE(session.Open());
    // Refresh returns the display lines, padded to 20 characters, or nothing when the controller
    // does not answer.
    auto lines = session.Refresh(DisplayMessage::kMasterAddress);
    ASSERT_TRUE(lines) << session.LastProblem() << h.link.sim.Log();
    ASSERT_EQ(lines->size(), 4u);
    EXPECT_EQ((*lines)[0], "TARNVALE III   ARM 1");
    EXPECT_EQ((*lines)[1], "READY               ");

    ASSERT_TRUE((lines = session.Press(DisplayMessage::kMasterAddress, "5"))) << session.LastProblem();
    EXPECT_EQ((*lines)[1], "ENTRY: 5            ");
    EXPECT_EQ((*lines)[2], "KEYS: 0001          ");
    // The frame text shows the key press was sent at the remote display's address.
    EXPECT_TRUE(h.SimReceived(".00KP 5.")) << "the key press reached the controller at the remote display's address";
    ASSERT_TRUE((lines = session.Refresh(DisplayMessage::kMasterAddress)));
    EXPECT_EQ((*lines)[1], "ENTRY: 5            ") << "the controller keeps what the key did";

    EXPECT_TRUE(session.End(DisplayMessage::kMasterAddress));
    EXPECT_FALSE(session.Refresh(DisplayMessage::kMasterAddress)) << "out of display mode nobody answers 00";
    EXPECT_EQ(session.LastProblem(), "No answer from the Tarnvale III");
    session.Close();

    // The main program's device check takes the line back.
    h.link.ui.messages.clear();
    // Retrying online reopens COM1 and identifies the controller again, with no message shown to
    // the user.
    EXPECT_TRUE(launch.OnTryOnline());
    EXPECT_NE(h.link.ports.GetPort(1), nullptr);
    EXPECT_GE(h.doc.ConnectionState(), CTarn3Doc::Identified);
    EXPECT_TRUE(h.link.ui.messages.empty());
}

TEST(RemoteDisplaySessionTest, TwoLineUnitAndInteractiveDisplayPerArm)
{
    HandOver h({"--two-line-display", "--addresses", "3,4"});
    ASSERT_TRUE(h.link.sim.Running());
    // Arm addresses 3, 4 and 0 give "ARMS 03,04" below: the arm whose address is 0 is left out and
    // the rest are written with two digits.
    h.doc.SetArmAddress(0, 3);
    h.doc.SetArmAddress(1, 4);
    h.doc.SetArmAddress(2, 0);
    auto launch = h.Launch();
    ASSERT_TRUE(launch.OnRemoteDisplay());
    EXPECT_EQ(launch.CommandLine(), " MASTER COM1") << "no QUAD for a two-line unit";
    {
        RemoteDisplaySession session(h.link.ports, 1);
        ASSERT_TRUE(session.Open());
        auto lines = session.Refresh(DisplayMessage::kMasterAddress);
        ASSERT_TRUE(lines) << session.LastProblem();
        EXPECT_EQ(lines->size(), 2u);
        EXPECT_TRUE(session.End(DisplayMessage::kMasterAddress));
    }

    ASSERT_TRUE(launch.OnInteractiveDisplay());
    EXPECT_EQ(launch.CommandLine(), " COM1 ARMS 03,04");
    RemoteDisplaySession session(h.link.ports, 1);
    ASSERT_TRUE(session.Open());
    // Pressing a key at address 4 drives arm 2's display and leaves arm 1 at address 3 unchanged.
    auto arm2 = session.Press(4, "F2");
    ASSERT_TRUE(arm2) << session.LastProblem();
    EXPECT_EQ((*arm2)[0], "TARNVALE III   ARM 2");
    EXPECT_EQ((*arm2)[1], "FUNCTION F2         ");
    auto arm1 = session.Refresh(3);
    ASSERT_TRUE(arm1);
    EXPECT_EQ((*arm1)[1], "READY               ") << "each arm has its own display";
    // In interactive mode nothing answers at the master address.
    EXPECT_FALSE(session.Refresh(DisplayMessage::kMasterAddress));
    EXPECT_TRUE(session.End(3));
}

TEST(RemoteDisplaySessionTest, RefusedInteractiveDisplayKeepsTheLine)
{
    // The simulator refuses the interactive request with this code; the launch shows the matching
    // message, starts no program and keeps the line identified.
    HandOver h({"--refuse-interactive", "801C"});
    ASSERT_TRUE(h.link.sim.Running());
    auto launch = h.Launch();
    EXPECT_FALSE(launch.OnInteractiveDisplay());
    EXPECT_EQ(h.link.ui.messages,
              (std::vector<std::string>{
                  "Cannot active interactive display unless System Status Display option selected in System 139."}));
    EXPECT_TRUE(h.starter.arguments.empty());
    EXPECT_NE(h.link.ports.GetPort(1), nullptr);
    EXPECT_GE(h.doc.ConnectionState(), CTarn3Doc::Identified);
}

} // namespace velquist::test
