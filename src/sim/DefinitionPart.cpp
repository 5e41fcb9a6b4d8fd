#include "DefinitionPart.h"

#include "Controller.h"
#include "Directories.h"
#include "ItemCatalogue.h"

#include "bytes/ByteReader.h"

namespace velquist::sim {

namespace {

// 04 14 a data item of the catalogue, 04 15 a program code of a directory.
constexpr std::uint16_t kItemDefinition = 0x0414;
constexpr std::uint16_t kCodeDefinition = 0x0415;

BinaryReply DefinitionReply(const Definition* d)
{
    return d ? BinaryReply{kStatusOk, d->ReplyData()} : BinaryReply{kStatusCodeNotUsed, {}};
}

} // namespace

void DefinitionPart::Register(Controller& controller)
{
    controller.AddBinary(kItemDefinition, [this](const BinaryRequest& r) { return DescribeItem(r); });
    controller.AddBinary(kCodeDefinition, [this](const BinaryRequest& r) { return DescribeCode(r); });
}

BinaryReply DefinitionPart::DescribeItem(const BinaryRequest& r)
{
    // hundreds (u16), group (u16), item within the hundred (u16), all most significant first
    ByteReader in(r.data());
    std::uint16_t hundreds = 0, group = 0, item = 0;
    in.u16be(hundreds);
    in.u16be(group);
    in.u16be(item);
    if (!in.ok())
        return BinaryReply{kStatusBadMessageFormat, {}};
    if (hundreds > 9 || item > 99)
        return DefinitionReply(nullptr);
    return DefinitionReply(ItemCatalogue::Instance().Find(group, hundreds * 100 + item));
}

BinaryReply DefinitionPart::DescribeCode(const BinaryRequest& r)
{
    // directory type (u16), three unused bytes, section mod 10 (u8), code within (u16)
    ByteReader in(r.data());
    std::uint16_t type = 0, code = 0;
    std::uint8_t section = 0;
    in.u16be(type);
    in.skip(3);
    in.u8(section);
    in.u16be(code);
    if (!in.ok())
        return BinaryReply{kStatusBadMessageFormat, {}};
    if (section > 9 || code > 99)
        return DefinitionReply(nullptr);
    return DefinitionReply(Directories::Instance().Find(type, section * 100 + code));
}

} // namespace velquist::sim
