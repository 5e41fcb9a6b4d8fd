#pragma once

#include "document/CDocument.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class Ui;

// A translation of the controller's literals: one replacement text per literal number, the
// translation's name and the character set its texts are shown in. Texts are bytes in that
// character set's code page, kept as typed (a byte the code page leaves undefined too).
// Saved as an .LGX file; a file of an earlier revision is brought to this revision's literal
// numbering as it loads.
class CTranslation : public CDocument {
public:
    static constexpr const char* kFileTypeText = "TarnvaleREZA Translation (.LGX)";
    static constexpr const char* kNewName = "New Translation";
    // Texts held and written: the literals and the unused sentinel's place.
    static constexpr std::size_t kTextCount = 4135;
    // The name field of the file keeps 32 characters.
    static constexpr std::size_t kMaxNameLength = 32;

    static constexpr const char* kPreviousRevisionText =
        "This file is from a previous revision. It will be updated now.";
    static constexpr const char* kUnknownRevisionText = "Unable to determine source revision... aborting upgrade";

    static constexpr const char* kBackupExtension = ".LXB";
    static constexpr const char* kBackedUpText = "Original file backed up with extension %s";
    static constexpr const char* kBackupFailedText =
        "Unable to create backup copy.. Select Save As.. to preserve original";

    // UpdateAllViews hint of the upper-case reset: the views show the new texts.
    static constexpr int kHintReset = 1;

    // The Ui, when given, shows the wait cursor and the upgrade messages of a load.
    explicit CTranslation(Ui* ui = nullptr);
    ~CTranslation() override;

    // A new translation: "New Translation", character set 0, every text empty.
    bool OnNewDocument();

    std::vector<std::uint8_t> Save() const override;
    // Loads an .LGX image; false (with the document unchanged) when the file is refused. A file
    // of an earlier revision is upgraded (and marked so) after the message; one whose revision
    // is not known keeps its texts as stored after the second message.
    bool Load(std::span<const std::uint8_t> file, std::string& error) override;
    std::uintmax_t MaxFileSize() const override { return 64u << 20; }

    const std::string& Name() const { return m_name; }
    // Kept to its first 32 characters, as the file holds it.
    void SetName(const std::string& name);
    std::int32_t CharacterSet() const { return m_characterSet; }
    void SetCharacterSet(std::int32_t index) { m_characterSet = index; }
    std::vector<std::string>& Texts() { return m_texts; }
    const std::vector<std::string>& Texts() const { return m_texts; }
    // The text of literal `index`, empty beyond the array.
    const std::string& Text(std::size_t index) const;

    // Set by a load that upgraded the file; the view reads it once and clears it.
    bool Upgraded() const { return m_upgraded != 0; }
    void ClearUpgraded() { m_upgraded = 0; }

    // Every literal's translation becomes the upper-case form of its built-in text; the
    // modified flag is left as it is. Views are told with kHintReset.
    void ResetToDefaults();

    // The backup name of an upgraded file: its name with the extension ".LXB" (added when the
    // name has none).
    static std::filesystem::path BackupPathFor(const std::filesystem::path& file);
    // Renames the file to its backup name; false when that fails or a file of that name
    // already exists (an earlier backup is never replaced).
    static bool MoveToBackup(const std::filesystem::path& file);

private:
    Ui* m_ui;
    std::string m_name;
    std::int32_t m_characterSet = 0;
    std::vector<std::string> m_texts;
    std::int32_t m_upgraded = 0;
};

} // namespace velquist
