/*
 * Tests RemoteDisplayLaunch, which checks the controller on the document's line, sends a binary
 * mode request, gives the port up, takes the document offline and starts a companion program
 * through a ProgramStarter. LaunchFixture routes the fake controller's text and binary answers
 * through its own fields, and RecordingStarter stands in for the process launcher. Each test sets
 * those fields, calls launch() and then inspects the started programs, the binary requests, the
 * port table, the connection state and the UI messages. The refusal cases check that a refused
 * launch keeps the port open and the document identified.
 */
#include "retrieval/RemoteDisplayLaunch.h"

#include "platform/ProgramStarter.h"

#include "TransferFixture.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Records the programs it is asked to start instead of starting them.
class RecordingStarter : public ProgramStarter {
public:
    // Find gives /opt/velquist/<name> while installed is true and nothing otherwise; Start appends
    // to started unless startFails is set, so an empty started means nothing was launched.
    bool installed = true;
    bool startFails = false;
    std::vector<std::pair<std::string, std::vector<std::string>>> started;

    std::optional<std::filesystem::path> Find(const std::string& name) const override
    {
        if (!installed)
            return std::nullopt;
        return std::filesystem::path("/opt/velquist") / name;
    }
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override
    {
        if (startFails)
            return false;
        started.emplace_back(program.string(), arguments);
        return true;
    }
};

// A Minicomputer document on COM1 whose controller answers "CF" with `cf` and the interactive
// display request with `interactiveStatus`; the remote display request gets no reply.
class LaunchFixture : public test::TransferFixture {
public:
    LaunchFixture()
    {
        doc->SetProtocol(CTarn3Doc::Minicomputer);
        // With answering false no text command is answered; otherwise CF gets the cf field, so a
        // test can make it a refusal or a short reply, and any other text falls back to the
        // fixture's Answer.
        controller->answer = [this](int address, const std::string& text) -> std::optional<std::string> {
            if (!answering)
                return std::nullopt;
            if (text == "CF")
                return cf;
            return Answer(address, text);
        };
        controller->binaryAnswer = [this](int, const FakeBytes& request) -> std::optional<FakeBytes> {
            // Only a request of at least five bytes whose fifth byte is 0x17 gets a reply: its
            // first five bytes echoed, then interactiveStatus high byte first, so 0x800F appends
            // 0x80 and then 0x0F. The 0x16 request of the remote display gets none.
            if (request.size() < 5 || request[4] != 0x17)
                return std::nullopt;
            FakeBytes reply(request.begin(), request.begin() + 5);
            reply.push_back(std::uint8_t(interactiveStatus >> 8));
            reply.push_back(std::uint8_t(interactiveStatus));
            return reply;
        };
    }
    using FakeBytes = test::FakeController::Bytes;

    RemoteDisplayLaunch launch() { return RemoteDisplayLaunch(*doc, ports, starter); }

    RecordingStarter starter;
    bool answering = true;
    std::optional<std::string> cf = "CF 3A7C";
    std::uint16_t interactiveStatus = 0;
};

using Args = std::vector<std::string>;

} // namespace

TEST(RemoteDisplayLaunch, RemoteDisplayHandsTheLineOver)
{
    struct Case {
        const char* what;
        std::optional<std::string> cf;
        Args arguments;
    };
    // Only a '0' as fifth character drops QUAD: CF 3070 has '0' at index 4, CF 3A7C has 'A' there,
    // and both the refusal NO00 and the bare CF keep the four-line arguments.
    const Case cases[] = {
        {"a four-line unit", "CF 3A7C", {"MASTER", "COM1", "QUAD"}},
        {"a \"0\" as fifth character: a two-line unit", "CF 3070", {"MASTER", "COM1"}},
        {"a refused CF counts as four lines", "NO00", {"MASTER", "COM1", "QUAD"}},
        {"an answer too short to tell", "CF", {"MASTER", "COM1", "QUAD"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture f;
        f.cf = c.cf;
        auto launch = f.launch();
        ASSERT_TRUE(launch.OnRemoteDisplay());
        EXPECT_TRUE(f.ui.messages.empty());
        ASSERT_EQ(f.starter.started.size(), 1u);
        // The companion is started by the full path Find returned, not by its bare name.
        EXPECT_EQ(f.starter.started[0].first, "/opt/velquist/RE3ZuvadaDevudir");
        EXPECT_EQ(f.starter.started[0].second, c.arguments);
        ASSERT_EQ(f.controller->binaryRequests.size(), 1u);
        EXPECT_EQ(f.controller->binaryRequests[0].first, 1) << "to the base address";
        EXPECT_EQ(f.controller->binaryRequests[0].second,
                  (LaunchFixture::FakeBytes{'S', 'V', ' ', 0x04, 0x16, 0x46, 0xFE}));
        EXPECT_EQ(f.ports.GetPort(1), nullptr) << "the port is closed for the companion";
        EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::NoController) << "offline";
        // waitDepth back at 0 shows that every wait the launch opened was closed.
        EXPECT_EQ(f.ui.waitDepth, 0);
    }
}

TEST(RemoteDisplayLaunch, InteractiveDisplayNamesTheArmsUpToTheFirstZero)
{
    LaunchFixture f;
    // SetArmAddress takes a zero-based index: the third arm gets address 0, so the list stops
    // after two arms and the fourth arm's address 4 is never reached.
    f.doc->SetArmAddress(2, 0);
    f.doc->SetArmAddress(3, 4);
    auto launch = f.launch();
    ASSERT_TRUE(launch.OnInteractiveDisplay());
    // CommandLine starts with a space and joins the words with spaces; the starter gets the same
    // words as separate arguments.
    EXPECT_EQ(launch.CommandLine(), " COM1 ARMS 01,02");
    ASSERT_EQ(f.starter.started.size(), 1u);
    EXPECT_EQ(f.starter.started[0].first, "/opt/velquist/DU3ZER");
    EXPECT_EQ(f.starter.started[0].second, (Args{"COM1", "ARMS", "01,02"}));
    ASSERT_EQ(f.controller->binaryRequests.size(), 1u);
    EXPECT_EQ(f.controller->binaryRequests[0].second,
              (LaunchFixture::FakeBytes{'S', 'V', ' ', 0x04, 0x17, 0x46, 0xFE}));
    EXPECT_EQ(f.ports.GetPort(1), nullptr);
    EXPECT_EQ(f.doc->ConnectionState(), CTarn3Doc::NoController);
}

TEST(RemoteDisplayLaunch, RefusalsKeepThePortAndStartNothing)
{
    struct Case {
        const char* what;
        std::function<void(LaunchFixture&)> setUp;
        bool interactive;
        std::string message;
        bool modeRequestSent;
    };
    // Only the two status refusals come after the mode request; the Terminal protocol and a
    // missing companion stop the launch before any binary request goes out.
    const Case cases[] = {
        {"the interactive display while an MMI is in use", [](LaunchFixture& f) { f.interactiveStatus = 0x800F; }, true,
         "Cannot activate interactive display if MMI is in use.", true},
        {"the interactive display without the status display option",
         [](LaunchFixture& f) { f.interactiveStatus = 0x801C; }, true,
         "Cannot active interactive display unless System Status Display option selected in System 139.", true},
        {"the remote display in the Terminal protocol",
         [](LaunchFixture& f) { f.doc->SetProtocol(CTarn3Doc::Terminal); }, false,
         "Minicomputer mode required for this function", false},
        {"the interactive display in the Terminal protocol",
         [](LaunchFixture& f) { f.doc->SetProtocol(CTarn3Doc::Terminal); }, true,
         "Minicomputer mode required for this function", false},
        {"the remote display without its companion", [](LaunchFixture& f) { f.starter.installed = false; }, false,
         "Cannot find the program RE3ZuvadaDevudir beside Velquist or on the PATH.", false},
        {"the interactive display without its companion", [](LaunchFixture& f) { f.starter.installed = false; }, true,
         "Cannot find the program DU3ZER beside Velquist or on the PATH.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LaunchFixture f;
        c.setUp(f);
        auto launch = f.launch();
        EXPECT_FALSE(c.interactive ? launch.OnInteractiveDisplay() : launch.OnRemoteDisplay());
        ASSERT_FALSE(f.ui.messages.empty());
        EXPECT_EQ(f.ui.messages.back(), c.message);
        EXPECT_TRUE(f.starter.started.empty());
        EXPECT_EQ(f.controller->binaryRequests.size(), c.modeRequestSent ? 1u : 0u);
        EXPECT_NE(f.ports.GetPort(1), nullptr) << "the port stays open";
        // Identified or a later state: a refusal does not take the document offline.
        EXPECT_GE(f.doc->ConnectionState(), CTarn3Doc::Identified);
    }
}

TEST(RemoteDisplayLaunch, NothingAnswers)
{
    // Without a CF answer neither launch reaches the mode request, and the not-responding text is
    // the only message.
    for (bool interactive : {false, true}) {
        LaunchFixture f;
        f.answering = false;
        auto launch = f.launch();
        EXPECT_FALSE(interactive ? launch.OnInteractiveDisplay() : launch.OnRemoteDisplay());
        EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Tarnvale III not responding"}));
        EXPECT_TRUE(f.starter.started.empty());
        EXPECT_TRUE(f.controller->binaryRequests.empty());
    }
}

TEST(RemoteDisplayLaunch, OtherInteractiveRepliesGoOn)
{
    // Another refusal, or no reply at all, is left to the companion to find out.
    for (std::uint16_t status : {std::uint16_t(0x0000), std::uint16_t(0x8002)}) {
        LaunchFixture f;
        f.interactiveStatus = status;
        auto launch = f.launch();
        // 0x0000 and 0x8002 are neither of the two refused statuses, so the launch goes on and
        // starts the companion.
        EXPECT_TRUE(launch.OnInteractiveDisplay()) << status;
        EXPECT_TRUE(f.ui.messages.empty());
    }
}

TEST(RemoteDisplayLaunch, AStartThatFailsSaysSoAndTryOnlineTakesTheLineBack)
{
    LaunchFixture f;
    f.starter.startFails = true;
    auto launch = f.launch();
    // The failed Start comes after the port was given up, so the message tells the user how to get
    // the line back.
    EXPECT_FALSE(launch.OnRemoteDisplay());
    ASSERT_EQ(f.ui.messages.size(), 1u);
    EXPECT_EQ(f.ui.messages[0],
              "Unable to start /opt/velquist/RE3ZuvadaDevudir.\nChoose Try Online to take the line back.");
    EXPECT_EQ(f.ports.GetPort(1), nullptr);

    f.ui.messages.clear();
    // OnTryOnline reopens port 1 through the device check and restores the document's single hold
    // on it; with the controller silent a second call fails with the not-responding message.
    EXPECT_TRUE(launch.OnTryOnline());
    EXPECT_NE(f.ports.GetPort(1), nullptr) << "the device check opens the port again";
    EXPECT_GE(f.doc->ConnectionState(), CTarn3Doc::Identified);
    EXPECT_EQ(f.ports.UserCount(1), 1) << "the document's hold on the port is counted once";
    EXPECT_TRUE(f.ui.messages.empty());

    f.answering = false;
    EXPECT_FALSE(launch.OnTryOnline());
    EXPECT_EQ(f.ui.messages, (std::vector<std::string>{"Tarnvale III not responding"}));
}
