#include "document/CFileHeader.h"

#include "Version.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include <bit>

namespace velquist {

namespace {
constexpr const char* kNoticeText = "Velquist - Tarnvale III tool";
}

CFileHeader CFileHeader::ForType(std::uint32_t magic, std::string typeText)
{
    CFileHeader h;
    h.magic = magic;
    h.revision = kProgramRevision;
    h.typeText = std::move(typeText);
    h.noticeText = kNoticeText;
    return h;
}

void CFileHeader::Write(ArchiveWriter& ar) const
{
    ar.bytes().u32le(magic);
    ar.bytes().f32le(revision);
    ar.writeTextField(typeText);
    ar.writeTextField(noticeText);
}

void CFileHeader::Read(ArchiveReader& ar)
{
    magic = ar.readU32();
    revision = RevisionFromField(ar.readF32());
    typeText = ar.readTextField();
    noticeText = ar.readTextField();
}

float CFileHeader::RevisionFromField(float field)
{
    // Written as a negated range test so that NaN, which no float revision can be, also
    // counts as an integer pattern.
    if (field != 0.0f && !(field >= 0.1f && field < 100.0f))
        return float(std::bit_cast<std::int32_t>(field));
    return field;
}

} // namespace velquist
