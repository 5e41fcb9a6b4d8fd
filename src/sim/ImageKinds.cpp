#include "ImageKinds.h"

#include "bytes/ByteWriter.h"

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

ImageKind ImageKinds::Translations()
{
    // Name field, character set, 4134 empty texts and the closing 0 byte.
    constexpr std::size_t kEmptyTranslation = 30 + 2 + 4134 + 1;
    ImageKind kind;
    kind.name = "translation";
    kind.readFunction = 0x0410;
    kind.writeFunction = 0x0411;
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 0;
    kind.lengthSize = 4;
    kind.sliceSize = 500;
    kind.maxImage = 65000;
    kind.defaultImage.assign(kEmptyTranslation, 0);
    return kind;
}

} // namespace velquist::sim
