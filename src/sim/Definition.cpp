/*
 * Derives the program's flag bits for a definition and lays the definition out as the data of a
 * binary reply: a fixed 16-byte header, then NUL-terminated strings.
 */
#include "Definition.h"

#include "bytes/ByteWriter.h"

namespace velquist::sim {

std::uint16_t Definition::Flags() const
{
    std::uint16_t flags = options.empty() ? 0 : kOptionList;
    // Each '{' followed by a letter adds that letter's bit, while unknown letters and a '{' at the
    // very end add nothing, so "X{R{S" with no options gives 0x30.
    for (std::size_t at = name.find('{'); at != std::string::npos && at + 1 < name.size();
         at = name.find('{', at + 1)) {
        switch (name[at + 1]) {
        case 'B': flags |= kBlending; break;
        case 'H': flags |= kHybrid; break;
        case 'O': flags |= kReadOnly; break;
        case 'R': flags |= kRatio; break;
        case 'S': flags |= kSequential; break;
        case 'U': flags |= kUnloading; break;
        default: break;
        }
    }
    return flags;
}

std::vector<std::uint8_t> Definition::ReplyData() const
{
    ByteWriter w;
    w.u8(type); // 0
    w.u8(group); // 1
    w.u8(ordinal); // 2
    w.u8(0); // 3..4 not used
    w.u8(0);
    w.u8(elements); // 5
    w.f32be(minimum); // 6..9
    w.f32be(maximum); // 10..13
    w.u8(width); // 14
    w.u8(precision); // 15
    // The name goes out with its suffixes still on it.
    for (const std::string* text : {&format, &name, &description}) {
        w.chars(*text); // 16.. each NUL-terminated
        w.u8(0);
    }
    for (const auto& option : options) {
        w.chars(option);
        w.u8(0);
    }
    return w.take();
}

} // namespace velquist::sim
