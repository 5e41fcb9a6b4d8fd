#pragma once

#include "document/CDocument.h"
#include "equations/CEquation.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velquist {

class DataItemCatalogue;
class Ui;

// An equation set: the ordered lines the controller evaluates, the set's name and whether
// the lines start disabled after a download. Saved as an .EQX file.
class CEquationDoc : public CDocument {
public:
    static constexpr const char* kFileTypeText = "TarnvaleREZA EquationSet(.EQX)";
    // The editor's limit; files and controllers with more lines are still read.
    static constexpr std::size_t kMaxLines = 200;
    static constexpr std::size_t kMaxNameLength = 32;

    // The catalogue names the data items that lines refer to (descriptions, checks of typed
    // keys); without one every data item is unknown. The Ui, when given, shows what decoding
    // a line from the controller must tell.
    explicit CEquationDoc(const DataItemCatalogue* catalogue = nullptr, Ui* ui = nullptr);
    ~CEquationDoc() override;

    // A new set: no lines, no name, lines enabled at download.
    bool OnNewDocument();

    std::vector<std::uint8_t> Save() const override;
    // Loads an .EQX image; false (with the document unchanged) when the file is refused.
    bool Load(std::span<const std::uint8_t> file, std::string& error) override;
    std::uintmax_t MaxFileSize() const override { return 16u << 20; }

    std::vector<CEquation>& Lines() { return m_lines; }
    const std::vector<CEquation>& Lines() const { return m_lines; }

    const std::string& Name() const { return m_name; }
    // Kept to its first 32 characters, as the file holds it.
    void SetName(const std::string& name);
    bool DisableAll() const { return m_disableAll != 0; }
    void SetDisableAll(bool on) { m_disableAll = on ? 1 : 0; }

    // The 1-based position, among the lines that are not comments, of the first line whose
    // destination is (row, n); 0 when there is none. Row is TEMPBOOL or TEMPFLOAT.
    int FindTempDefinition(int row, int n) const;

    const DataItemCatalogue* Catalogue() const { return m_catalogue; }
    // Also rebuilds the display texts, which name the data items.
    void SetCatalogue(const DataItemCatalogue* catalogue);
    Ui* GetUi() const { return m_ui; }
    // Rebuilds the display text of every line that is not a comment from its fields.
    void RefreshDisplayTexts();

private:
    const DataItemCatalogue* m_catalogue;
    Ui* m_ui;
    std::vector<CEquation> m_lines;
    std::string m_name;
    std::int32_t m_disableAll = 0;
};

} // namespace velquist
