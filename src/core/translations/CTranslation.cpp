/*
 * Holds a translation document (name, character set and one text per literal) and reads and writes
 * it as an archive. Load parses the whole file into locals before any member changes. When the
 * header's revision differs from the program's, Load shows a message and replays the revision edit
 * lists from the file's revision onward. Save always writes kTextCount texts, so a file loaded
 * with another count is normalised when it is next saved.
 */
#include "translations/CTranslation.h"

#include "Version.h"
#include "archive/ArchiveError.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "document/CFileHeader.h"
#include "translations/DefaultLiterals.h"
#include "translations/RevisionEditLists.h"
#include "ui/Ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace velquist {

namespace {

// Text returns this by reference for indexes past the array, so it must outlive every caller's
// use; a namespace-scope constant does.
const std::string kNoText;

} // namespace

CTranslation::CTranslation(Ui* ui) : m_ui(ui), m_texts(kTextCount) {}

CTranslation::~CTranslation() { NotifyClosing(); }

bool CTranslation::OnNewDocument()
{
    m_name = kNewName;
    m_characterSet = 0;
    m_texts.assign(kTextCount, std::string());
    m_upgraded = 0;
    return true;
}

// substr clamps the length: a 40-character name keeps characters 0..31, and a shorter one is kept
// whole.
void CTranslation::SetName(const std::string& name) { m_name = name.substr(0, kMaxNameLength); }

const std::string& CTranslation::Text(std::size_t index) const
{
    return index < m_texts.size() ? m_texts[index] : kNoText;
}

std::vector<std::uint8_t> CTranslation::Save() const
{
    ArchiveWriter ar;
    CFileHeader::ForType(CFileHeader::kTranslationMagic, kFileTypeText).Write(ar);
    ar.bytes().i32le(m_characterSet);
    ar.writeTextField(m_name);
    // Always the whole table, whatever count a file of unknown revision came with.
    ar.writeCount(std::uint32_t(kTextCount));
    for (std::size_t i = 0; i < kTextCount; ++i)
        ar.writeString(Text(i));
    return ar.take();
}

bool CTranslation::Load(std::span<const std::uint8_t> file, std::string& error)
{
    // The wait cursor lives until the function returns, so it covers every exit, the refusals
    // included.
    std::optional<WaitCursor> wait;
    if (m_ui)
        wait.emplace(*m_ui);
    // Read everything first, so that a refused file changes nothing.
    CFileHeader header;
    std::int32_t characterSet = 0;
    std::string name;
    std::vector<std::string> texts;
    try {
        ArchiveReader ar(file);
        header.Read(ar);
        if (header.magic != CFileHeader::kTranslationMagic) {
            error = "Unexpected file format.";
            return false;
        }
        characterSet = ar.readI32();
        name = ar.readTextField();
        const std::uint32_t count = ar.readCount();
        // Every text takes at least its length byte: a larger count is a damaged file.
        if (count > ar.remaining())
            throw ArchiveError("more texts than the file can hold");
        texts.resize(count);
        for (std::string& text : texts)
            text = ar.readString();
    } catch (const ArchiveError& e) {
        error = std::string("The file is damaged: ") + e.what();
        return false;
    }

    std::int32_t upgraded = 0;
    // Revisions are floats, so they are compared with a tolerance: a stored revision within 0.001
    // of kProgramRevision counts as current and is not upgraded.
    if (std::fabs(header.revision - kProgramRevision) > 0.001f) {
        if (m_ui)
            m_ui->MessageBox(kPreviousRevisionText);
        if (const std::optional<int> index = RevisionEditLists::RevisionIndex(header.revision)) {
            RevisionEditLists::Upgrade(texts, *index);
            // The edit lists can leave more or fewer entries than the table has; resize trims the
            // table, or pads it with empty texts, to exactly kTextCount.
            texts.resize(kTextCount);
            upgraded = 1;
        } else if (m_ui) {
            m_ui->MessageBox(kUnknownRevisionText); // the texts stay as stored
        }
    }
    m_characterSet = characterSet;
    m_name = std::move(name);
    m_texts = std::move(texts);
    m_upgraded = upgraded;
    return true;
}

std::filesystem::path CTranslation::BackupPathFor(const std::filesystem::path& file)
{
    std::filesystem::path backup = file;
    // replace_extension swaps an existing extension or adds one: FR.LGX becomes FR.LXB, and REPORT
    // becomes REPORT.LXB.
    backup.replace_extension(kBackupExtension);
    return backup;
}

bool CTranslation::MoveToBackup(const std::filesystem::path& file)
{
    const std::filesystem::path backup = BackupPathFor(file);
    std::error_code ec;
    // rename() would replace an existing file on this system: an earlier backup is kept.
    if (std::filesystem::exists(std::filesystem::symlink_status(backup, ec)))
        return false;
    std::filesystem::rename(file, backup, ec);
    return !ec;
}

void CTranslation::ResetToDefaults()
{
    // The table only grows here, so entries past kTextCount from a file of unknown revision
    // survive the reset, as does the sentinel's slot.
    m_texts.resize(std::max(m_texts.size(), kTextCount));
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        std::string text(DefaultLiterals::Text(i));
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        m_texts[i] = std::move(text);
    }
    UpdateAllViews(kHintReset);
}

} // namespace velquist
