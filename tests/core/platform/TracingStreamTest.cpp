/*
 * Checks TracingStream, which wraps another stream, passes every call through, and appends a
 * time-stamped line to a trace file for each event. The events are open, line settings, each burst
 * of sent or received bytes as hex and text, time-outs and failures. A MemoryStream sharing a
 * MemoryLine acts as the far end, letting a test queue arriving bytes and force write or open
 * failures. The last test checks that SerialStreamFactory takes its trace file from the caller, or
 * else from the settings file.
 */
#include "platform/ComDevicePaths.h"
#include "platform/SerialStreamFactory.h"
#include "platform/TracingStream.h"

#include "MemoryStream.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace velquist;
using namespace velquist::test;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The part of a trace line after its time stamp; checks the stamp's form.
std::string Body(const std::string& line)
{
    static const std::regex stamp(R"(^\d\d:\d\d:\d\d\.\d\d\d (.*)$)");
    std::smatch m;
    EXPECT_TRUE(std::regex_match(line, m, stamp)) << line;
    // On a mismatch the whole line is returned, so the comparison that follows prints it.
    return m.size() > 1 ? m[1].str() : line;
}

// A burst line as it should read: the hex column padded to 16 bytes, then the text.
std::string Burst(const std::string& head, const std::string& hex, const std::string& text)
{
    std::string column = hex + ' ';
    // Each byte takes three characters ("XX "), so 16 bytes fill 48. Seven bytes give 20
    // characters of hex plus one space, padded with 27 more before " |" and the text.
    column.resize(16 * 3, ' ');
    return head + column + " |" + text + "|";
}

} // namespace

TEST(TracingStream, RecordsBurstsAsHexAndTextAndEvents)
{
    TempDir dir;
    auto line = std::make_shared<MemoryLine>();
    {
        TracingStream trace(std::make_unique<MemoryStream>(line), dir / "trace.txt", "COM1");
        ASSERT_TRUE(trace.Open());
        trace.Configure({38400, 8, 0, 1});
        const std::string frame("\x02"
                                "01PV SY 111\x03\x3F\x7F",
                                15);
        // This 15-byte write and the 1-byte write after it appear as a single 16-byte TX line, so
        // writes in a row join into one burst.
        ASSERT_TRUE(trace.Write(std::vector<std::uint8_t>(frame.begin(), frame.end())));
        ASSERT_TRUE(trace.Write(std::vector<std::uint8_t>{0x00}));
        line->Arrive("*01OK\r\n");
        std::uint8_t b;
        for (int i = 0; i < 7; ++i)
            ASSERT_EQ(trace.ReadByte(b), ReadStatus::Ok);
        trace.SetReadTimeout(25);
        EXPECT_EQ(trace.ReadByte(b), ReadStatus::Timeout);
        EXPECT_EQ(line->written.size(), 16u) << "the bytes still go through";
    }
    auto lines = Lines(dir / "trace.txt");
    // The stream was destroyed at the end of the block, so the trace is read only once the stream
    // is gone.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Body(lines[0]), "COM1 -- open memory");
    EXPECT_EQ(Body(lines[1]), "COM1 -- line 38400,N,8,1");
    // Bytes outside printable ASCII (02, 03, 7F, 00) show as "." in the text column, while 3F
    // shows as "?".
    EXPECT_EQ(Body(lines[2]), "COM1 TX 02 30 31 50 56 20 53 59 20 31 31 31 03 3F 7F 00  |.01PV SY 111.?..|");
    EXPECT_EQ(Body(lines[3]), Burst("COM1 RX ", "2A 30 31 4F 4B 0D 0A", "*01OK.."));
    EXPECT_EQ(Body(lines[4]), "COM1 -- time-out after 25 ms");
}

TEST(TracingStream, LongBurstsWrapAndFailuresAreNamed)
{
    TempDir dir;
    auto line = std::make_shared<MemoryLine>();
    {
        TracingStream trace(std::make_unique<MemoryStream>(line), dir / "trace.txt", "COM2");
        // 20 bytes wrap after 16; the remaining 4 join the next write's "B" on the second line,
        // which comes before the failure line.
        trace.Write(std::vector<std::uint8_t>(20, 'A'));
        line->writeFails = true;
        EXPECT_FALSE(trace.Write(std::vector<std::uint8_t>{'B'}));
        line->openFails = true;
        EXPECT_FALSE(trace.Open());
    }
    auto lines = Lines(dir / "trace.txt");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Body(lines[0]), "COM2 TX 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41  |AAAAAAAAAAAAAAAA|");
    EXPECT_EQ(Body(lines[1]), Burst("COM2 TX ", "41 41 41 41 42", "AAAAB"));
    EXPECT_EQ(Body(lines[2]), "COM2 -- write failed: Input/output error");
    // The open failure gives the wrapped stream's name and the system error text.
    EXPECT_EQ(Body(lines[3]), "COM2 -- open memory failed: No such file or directory");
}

TEST(TracingStream, AnUnwritableTraceFileLeavesTheStreamWorking)
{
    TempDir dir;
    auto line = std::make_shared<MemoryLine>();
    // The trace folder does not exist: tracing is dropped, while Open and Write still reach the
    // line.
    TracingStream trace(std::make_unique<MemoryStream>(line), dir / "no" / "such" / "dir" / "t.txt", "COM1");
    EXPECT_TRUE(trace.Open());
    EXPECT_TRUE(trace.Write(std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(line->written.size(), 2u);
}

TEST(SerialStreamFactory, TraceComesFromTheCallerOrTheSettings)
{
    TempDir dir;
    ProfileFile settings(dir / "VQ3X.INI");
    SerialStreamFactory factory(settings);
    // Without a TraceFile setting, the factory makes a stream that is not a TracingStream.
    EXPECT_EQ(dynamic_cast<TracingStream*>(factory(1).get()), nullptr) << "no trace by default";

    // The setting is written after the factory was built and still takes effect, so the factory
    // reads it when called.
    settings.WriteString("Comm", "TraceFile", (dir / "from-settings.txt").string());
    EXPECT_EQ(factory.TraceFile(), dir / "from-settings.txt");
    EXPECT_NE(dynamic_cast<TracingStream*>(factory(1).get()), nullptr);

    // A trace file set by the caller takes precedence over the settings value.
    factory.SetTraceFile(dir / "from-caller.txt");
    EXPECT_EQ(factory.TraceFile(), dir / "from-caller.txt");
    // COM2 points at a path that does not exist, so Open fails and the trace records the attempt;
    // the override is cleared at once so that no other test sees it.
    ComDevicePaths::SetOverride(2, (dir / "no-device").string());
    auto stream = factory(2);
    ComDevicePaths::ClearOverrides();
    EXPECT_FALSE(stream->Open());
    // Releasing the stream before reading its trace file.
    stream.reset();
    auto lines = Lines(dir / "from-caller.txt");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("COM2 -- open "), std::string::npos) << lines[0];
}
