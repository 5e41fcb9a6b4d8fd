#pragma once

#include "document/CDocument.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist {

class Ui;

// A driver database: one text record per card ("KEY,Field 1,Field 2,Field 3,PIN"), kept in
// ascending byte order of the whole record, saved as a plain text file (.3DB) with one record
// a line. Records are bytes in the controller's default code page (1252).
class CDatabase : public CDocument {
public:
    static constexpr const char* kNewName = "New Database";
    // The longest line a file may hold; an editor's record stays below 79 characters.
    static constexpr std::size_t kMaxLine = 255;

    // The Ui, when given, shows the wait cursor while a file loads or saves.
    explicit CDatabase(Ui* ui = nullptr);
    ~CDatabase() override;

    // A new database: named "New Database", no records.
    bool OnNewDocument();

    // Each record followed by CR LF, no header.
    std::vector<std::uint8_t> Save() const override;
    // CR, LF or CR LF end a line; each non-empty line is inserted in sorted position (a file
    // out of order is sorted, blank lines vanish; a last line without its line end is kept).
    // A line over 255 characters or a NUL byte refuses the file, naming the line; a refused
    // file leaves the document as it was.
    bool Load(std::span<const std::uint8_t> file, std::string& error) override;
    std::uintmax_t MaxFileSize() const override { return 16u << 20; }

    const std::vector<std::string>& Records() const { return m_records; }
    // Inserts in front of the first record that compares greater byte by byte (as strcmp),
    // so equal records follow the ones already there; returns the position.
    std::size_t InsertSorted(std::string text);
    void RemoveAt(std::size_t index);
    // Replaces a record: the old one goes and the text is inserted in sorted position.
    std::size_t Replace(std::size_t index, std::string text);
    void Clear() { m_records.clear(); }

    // Field n (0-based) of a record: the text after the n-th comma up to the next comma or the
    // end, leading blanks removed; empty when the record has fewer fields.
    static std::string GetField(std::string_view record, int n);

    const std::string& Name() const { return m_name; }

private:
    Ui* m_ui;
    std::vector<std::string> m_records;
    // Not stored in the file.
    std::string m_name;
    std::int32_t m_reserved = 0;
};

} // namespace velquist
