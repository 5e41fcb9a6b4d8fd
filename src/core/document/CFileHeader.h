#pragma once

#include <cstdint>
#include <string>

namespace velquist {

class ArchiveReader;
class ArchiveWriter;

// The 74-byte header at the start of the configuration, report, equation and translation
// files: u32 magic, f32 revision, 33-byte file-type text, 33-byte notice text.
class CFileHeader {
public:
    static constexpr std::uint32_t kConfigurationMagic = 0x7737;
    static constexpr std::uint32_t kTranslationMagic = 0x7747;
    static constexpr std::uint32_t kReportMagic = 0x7757;
    static constexpr std::uint32_t kEquationMagic = 0x7767;
    static constexpr std::size_t kSize = 74;

    std::uint32_t magic = 0;
    float revision = 0;
    std::string typeText;
    std::string noticeText;

    // A header for a new file of this program: the current revision and our notice.
    static CFileHeader ForType(std::uint32_t magic, std::string typeText);

    void Write(ArchiveWriter& ar) const;
    // Reads the fields; older files stored the revision as an integer, which is converted.
    void Read(ArchiveReader& ar);

    // The revision-field rule: a value that is not zero and lies outside 0.1 .. 100 is the bit
    // pattern of a 32-bit integer revision.
    static float RevisionFromField(float field);
};

} // namespace velquist
