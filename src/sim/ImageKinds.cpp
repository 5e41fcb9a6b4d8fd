#include "ImageKinds.h"

#include "bytes/ByteWriter.h"

#include <string>

namespace velquist::sim {

namespace {

// The controller's equation buffer: the program refuses larger sets before sending.
constexpr std::size_t kEquationBuffer = 12000;
constexpr std::size_t kEquationRecord = 50;

// Header, end record, no constant tables, the closing four zeros and the final 00.
std::vector<std::uint8_t> emptyEquationSet()
{
    constexpr std::uint16_t total = 30 + kEquationRecord + 4 + 1;
    ByteWriter w;
    w.text("EQUATIONS", 20);
    w.u8(1); // lines start enabled
    w.u8(0x05);
    w.u16be(total);
    w.u16be(0); // lines
    w.u16be(500);
    w.u16be(0);
    w.bytes(std::vector<std::uint8_t>(kEquationRecord + 4 + 1, 0));
    return w.take();
}

// The controller's report buffer.
constexpr std::size_t kReportBuffer = 65000;
constexpr std::size_t kReportRecord = 50;

// The header record (60 lines of 80 columns), the end record and the final 00.
std::vector<std::uint8_t> emptyReport()
{
    ByteWriter w;
    w.u16be(0x0001);
    w.u8(0);
    w.u16be(0);
    w.u8(60); // lines per page
    w.u8(80); // columns
    w.bytes(std::vector<std::uint8_t>(kReportRecord - 7 + kReportRecord + 1, 0));
    return w.take();
}

} // namespace

ImageKind ImageKinds::Equations()
{
    ImageKind kind;
    kind.name = "equations";
    kind.readFunction = 0x0412;
    kind.writeFunction = 0x0413;
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 2; // the block number 00 00
    kind.lengthSize = 2;
    kind.finalFunction = 0x00;
    kind.sliceSize = 500;
    kind.maxImage = kEquationBuffer;
    kind.defaultImage = emptyEquationSet();
    return kind;
}

ImageKind ImageKinds::Report(int index)
{
    ImageKind kind;
    kind.name = "report" + std::to_string(index);
    // Batch detail and transaction report of user reports 1 and 2, four codes apart, then
    // the prove report; each write function follows its read function.
    const std::uint16_t read = index < 4 ? std::uint16_t(0x0408 + (index / 2) * 4 + (index % 2) * 2) : 0x041B;
    kind.readFunction = read;
    kind.writeFunction = std::uint16_t(read + 1);
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 0;
    kind.lengthSize = 4;
    kind.sliceSize = 500;
    kind.maxImage = kReportBuffer;
    kind.defaultImage = emptyReport();
    return kind;
}

} // namespace velquist::sim
