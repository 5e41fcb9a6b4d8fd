/*
 * Keeps an equation set's lines, name and disable-all flag, and turns them into and out of an .EQX
 * image. Save writes the file header, name, flag, line count and then each line under its object
 * tag. Load reads the same order into locals and commits them only after every line has loaded,
 * then rebuilds the display texts from the catalogue, as SetCatalogue also does.
 * FindTempDefinition counts only non-comment lines, the same numbering a download gives its
 * records.
 */
#include "equations/CEquationDoc.h"

#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "ui/Ui.h"

#include <optional>

namespace velquist {

CEquationDoc::CEquationDoc(const DataItemCatalogue* catalogue, Ui* ui) : m_catalogue(catalogue), m_ui(ui) {}

CEquationDoc::~CEquationDoc() { NotifyClosing(); }

bool CEquationDoc::OnNewDocument()
{
    m_lines.clear();
    m_name.clear();
    m_disableAll = 0;
    return true;
}

// substr keeps at most 32 characters; a shorter name is kept whole.
void CEquationDoc::SetName(const std::string& name) { m_name = name.substr(0, kMaxNameLength); }

std::vector<std::uint8_t> CEquationDoc::Save() const
{
    ArchiveWriter ar;
    CFileHeader::ForType(CFileHeader::kEquationMagic, kFileTypeText).Write(ar);
    ar.writeTextField(m_name);
    ar.bytes().i32le(m_disableAll);
    ar.writeCount(std::uint32_t(m_lines.size()));
    for (const CEquation& line : m_lines) {
        ar.writeObjectTag(CEquation::kClassName, CEquation::kSchema);
        line.Store(ar);
    }
    return ar.take();
}

bool CEquationDoc::Load(std::span<const std::uint8_t> file, std::string& error)
{
    std::optional<WaitCursor> wait;
    // The wait cursor lasts until Load returns, and exists only when a Ui was given.
    if (m_ui)
        wait.emplace(*m_ui);
    // Read everything first, so that a refused file changes nothing.
    CFileHeader header;
    std::string name;
    std::int32_t disableAll = 0;
    std::vector<CEquation> lines;
    try {
        ArchiveReader ar(file);
        header.Read(ar);
        if (header.magic != CFileHeader::kEquationMagic) {
            error = "Unexpected file format.";
            return false;
        }
        name = ar.readTextField();
        disableAll = ar.readI32();
        const std::uint32_t count = ar.readCount();
        // Every line takes at least its tag and destination: a larger count is a damaged file.
        if (count > ar.remaining() / 6)
            throw ArchiveError("more lines than the file can hold");
        // Files of revision 0 predate the 78 digital outputs; the lines renumber their rows.
        const bool revisionZero = header.revision == 0.0f;
        // Each line is default-constructed here and then fully replaced by CEquation::Load, which
        // also refuses fields the tables cannot hold.
        lines.resize(count);
        for (CEquation& line : lines) {
            ar.readObjectTag(CEquation::kClassName);
            line.Load(ar, revisionZero);
        }
    } catch (const ArchiveError& e) {
        error = std::string("The file is damaged: ") + e.what();
        return false;
    }
    m_name = std::move(name);
    m_disableAll = disableAll;
    m_lines = std::move(lines);
    // A non-comment line's text is not in the file, so it is rebuilt here from the loaded fields.
    RefreshDisplayTexts();
    return true;
}

int CEquationDoc::FindTempDefinition(int row, int n) const
{
    int position = 0;
    for (const CEquation& line : m_lines) {
        if (line.IsComment())
            continue;
        // Example: for a comment, then TEMPBOOL1, then TEMPBOOL2, asking for (TEMPBOOL row, 2)
        // returns 2, because the comment is not counted.
        ++position;
        if (line.destination == row && line.destinationIndex == n)
            return position;
    }
    return 0;
}

void CEquationDoc::SetCatalogue(const DataItemCatalogue* catalogue)
{
    m_catalogue = catalogue;
    RefreshDisplayTexts();
}

void CEquationDoc::RefreshDisplayTexts()
{
    for (CEquation& line : m_lines)
        if (!line.IsComment())
            line.text = EquationText::DisplayText(line, m_catalogue);
}

} // namespace velquist
