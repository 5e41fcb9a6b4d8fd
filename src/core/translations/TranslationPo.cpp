/*
 * Exports a translation as a gettext PO file and imports one back. Export writes a header entry
 * that carries the name and character set in custom fields. It then writes one entry per literal:
 * the msgctxt is its number, the msgid the built-in text, and the msgstr the translation decoded
 * to UTF-8. Import runs Reader over the file to collect entries and takes the header from an
 * empty-msgid entry. It checks the charset, character set and name, then each entry's number,
 * uniqueness, msgid and encoded length. Only then does it replace the document's name, character
 * set and texts together.
 */
#include "translations/TranslationPo.h"

#include "Version.h"
#include "text/CharacterSet.h"
#include "text/Format.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"
#include "translations/TranslationImage.h"

#include <charconv>
#include <optional>
#include <vector>

namespace velquist {

namespace {

// Both fields are matched as line prefixes in the header, so the trailing space is part of the
// key.
constexpr std::string_view kNameField = "X-Velquist-Name: ";
constexpr std::string_view kCharacterSetField = "X-Velquist-Character-Set: ";

// Quotes a text for a PO file. Bytes below 0x20 other than the named escapes become three-digit
// octal, e.g. byte 1 becomes \001, which unquote reads back. Bytes of 0x80 and above are copied as
// they are.
std::string poString(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += Format("\\%03o", unsigned(static_cast<unsigned char>(c)));
            else
                out += c;
        }
    }
    return out + "\"";
}

// One entry as read: its keywords' strings, and where it starts for messages.
struct Entry {
    int line = 0;
    std::optional<std::string> msgctxt, msgid, msgstr;
};

class Reader {
public:
    explicit Reader(std::string_view po) : m_po(po) {}

    bool Read(std::vector<Entry>& entries, std::string& error)
    {
        Entry entry;
        // Points at the string that a following continuation line extends; it is null until a
        // keyword is seen and again after each entry finishes.
        std::optional<std::string>* current = nullptr;
        auto finish = [&] {
            // An entry with none of its keywords, such as the state before the first keyword, is
            // not kept.
            if (entry.msgid || entry.msgctxt || entry.msgstr)
                entries.push_back(entry);
            entry = Entry{};
            current = nullptr;
        };
        for (std::size_t pos = 0; pos < m_po.size();) {
            std::size_t end = m_po.find('\n', pos);
            if (end == std::string_view::npos)
                end = m_po.size();
            std::string_view line = m_po.substr(pos, end - pos);
            pos = end + 1;
            ++m_line;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            const std::size_t first = line.find_first_not_of(" \t");
            if (first == std::string_view::npos || line[first] == '#') {
                // Comments and blank lines; a comment after a msgstr begins the next entry.
                if (entry.msgstr && first != std::string_view::npos)
                    finish();
                continue;
            }
            line.remove_prefix(first);
            // A line starting with a quote continues the last keyword's string: msgstr "a"
            // followed by "b" gives "ab".
            if (line.front() == '"') {
                if (!current)
                    return fail(error, "a string without its keyword");
                std::string more;
                if (!unquote(line, more, error))
                    return false;
                **current += more;
                continue;
            }
            const std::size_t space = line.find_first_of(" \t");
            const std::string_view keyword = line.substr(0, space);
            std::optional<std::string>* field = nullptr;
            if (keyword == "msgctxt")
                field = &entry.msgctxt;
            else if (keyword == "msgid")
                field = &entry.msgid;
            else if (keyword == "msgstr")
                field = &entry.msgstr;
            else
                return fail(error, "\"" + std::string(keyword) + "\" is not taken (plural forms have no place here)");
            // A new keyword after the msgstr begins the next entry.
            if (entry.msgstr)
                finish();
            // Order within an entry: msgctxt only before the msgid, msgid only once, msgstr only
            // after a msgid. A second msgid, or a msgctxt after the msgid, is refused.
            if (field == &entry.msgctxt ? (entry.msgctxt || entry.msgid)
                : field == &entry.msgid ? bool(entry.msgid)
                                        : !entry.msgid)
                return fail(error, "\"" + std::string(keyword) + "\" out of its place");
            // The line is taken at the entry's first keyword, which is the msgctxt when there is
            // one.
            if (!entry.msgctxt && !entry.msgid)
                entry.line = m_line;
            std::string text;
            // unquote fills error on its own failures; a bare keyword leaves error empty, so that
            // message is made here.
            if (space == std::string_view::npos ||
                !unquote(line.substr(line.find_first_not_of(" \t", space)), text, error))
                return error.empty() ? fail(error, "a keyword without its string") : false;
            *field = std::move(text);
            current = field;
        }
        // At the end of the text an unfinished entry is refused; an entry that has its msgstr is
        // kept by finish.
        if ((entry.msgid || entry.msgctxt) && !entry.msgstr)
            return fail(error, "an entry without its msgstr");
        finish();
        return true;
    }

private:
    bool fail(std::string& error, const std::string& what)
    {
        error = Format("line %d: ", m_line) + what;
        return false;
    }

    // A C-style string: "..." with \n \t \r \" \\ and octal escapes; nothing after it.
    bool unquote(std::string_view s, std::string& out, std::string& error)
    {
        if (s.size() < 2 || s.front() != '"')
            return fail(error, "a string must stand in double quotes");
        std::size_t i = 1;
        // The scan stops at the first unescaped quote; an escaped quote is copied and the scan
        // goes on.
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                out += s[i];
                continue;
            }
            // A backslash as the last character leaves i at the end of the string, which the
            // closing-quote check then refuses.
            if (++i == s.size())
                break;
            switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: {
                unsigned value = 0;
                int digits = 0;
                // Reads up to three octal digits: \101 gives 65 and \7 gives 7, while \777 (511)
                // is refused. The loop leaves i past the digits, and the decrement lets the outer
                // ++i land on the next character.
                for (; digits < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++digits, ++i)
                    value = value * 8 + unsigned(s[i] - '0');
                if (digits == 0 || value > 0xFF)
                    return fail(error, "an escape the file format does not have");
                --i;
                out += char(value);
            }
            }
        }
        if (i >= s.size() || s.find_first_not_of(" \t", i + 1) != std::string_view::npos)
            return fail(error, "a string must end with its double quote");
        return true;
    }

    std::string_view m_po;
    int m_line = 0;
};

// The value of a header field ("Name: value\n"), or nothing.
std::optional<std::string> headerField(const std::string& header, std::string_view field)
{
    for (std::size_t pos = 0; pos < header.size();) {
        std::size_t end = header.find('\n', pos);
        if (end == std::string::npos)
            end = header.size();
        // A line starting with the field name gives everything after it, e.g. "Content-Type:
        // text/plain" with the field "Content-Type: " gives "text/plain". The first matching line
        // wins.
        const std::string_view line = std::string_view(header).substr(pos, end - pos);
        if (line.starts_with(field))
            return std::string(line.substr(field.size()));
        pos = end + 1;
    }
    return std::nullopt;
}

// UTF-8 to the bytes of a character set; nothing when a character is not in its code page
// (or the text is not UTF-8).
std::optional<std::string> encode(int characterSet, const std::string& utf8)
{
    // A character the code page lacks is replaced by a 0 byte, so any 0 in the result marks the
    // text as not encodable.
    std::string bytes = CharacterSet::EncodeFromUtf8(characterSet, utf8, '\0');
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    return bytes;
}

} // namespace

std::string TranslationPo::Export(const CTranslation& doc)
{
    const int set = doc.CharacterSet();
    std::string out = "# Velquist translation of the Tarnvale III literals\n";
    out += "msgid \"\"\nmsgstr \"\"\n";
    out += poString(std::string("Project-Id-Version: Velquist ") + kProgramRevisionText + "\n") + "\n";
    out += poString("MIME-Version: 1.0\n") + "\n";
    out += poString("Content-Type: text/plain; charset=UTF-8\n") + "\n";
    out += poString("Content-Transfer-Encoding: 8bit\n") + "\n";
    // The name is decoded from the document's character set, so the PO file is UTF-8 throughout.
    out += poString(std::string(kNameField) + CharacterSet::DecodeToUtf8(set, doc.Name()) + "\n") + "\n";
    out += poString(std::string(kCharacterSetField) + std::to_string(set) + "\n") + "\n";
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        // Only literals 0..4133 are written, empty translations included; the sentinel's slot
        // never appears in the file.
        out += "\nmsgctxt \"" + std::to_string(i) + "\"\n";
        out += "msgid " + poString(DefaultLiterals::Text(i)) + "\n";
        out += "msgstr " + poString(CharacterSet::DecodeToUtf8(set, doc.Text(i))) + "\n";
    }
    return out;
}

bool TranslationPo::Import(std::string_view po, CTranslation& doc, std::string& error)
{
    std::vector<Entry> entries;
    if (!Reader(po).Read(entries, error))
        return false;

    std::string header;
    // A header is recognised only when the first entry has no msgctxt and an empty msgid. Any
    // other first entry is treated as a literal and must carry a msgctxt.
    if (!entries.empty() && !entries.front().msgctxt && entries.front().msgid && entries.front().msgid->empty()) {
        header = *entries.front().msgstr;
        entries.erase(entries.begin());
    }
    // A header without a Content-Type passes; one that names a different charset is refused.
    if (const auto type = headerField(header, "Content-Type: ");
        type && type->find("charset=UTF-8") == std::string::npos) {
        error = "the file is not in UTF-8 (its Content-Type is \"" + *type + "\")";
        return false;
    }
    int set = 0;
    if (const auto field = headerField(header, kCharacterSetField)) {
        // from_chars must consume the whole value: "3x" is refused for its leftover text, and "-1"
        // is refused by the range check.
        const auto [end, ec] = std::from_chars(field->data(), field->data() + field->size(), set);
        if (ec != std::errc() || end != field->data() + field->size() || set < 0 || set >= CharacterSet::kCount) {
            error =
                "X-Velquist-Character-Set is not a character set (0.." + std::to_string(CharacterSet::kCount - 1) + ")";
            return false;
        }
    }
    // Without a name field the import takes the new-document name; without a character-set field,
    // set stays 0.
    std::string name = CTranslation::kNewName;
    if (const auto field = headerField(header, kNameField)) {
        const auto bytes = encode(set, *field);
        if (!bytes) {
            error = "X-Velquist-Name holds a character that character set " + std::to_string(set) + " does not have";
            return false;
        }
        name = *bytes;
    }

    // Literals the file does not mention stay empty, as does the sentinel's slot.
    std::vector<std::string> texts(CTranslation::kTextCount);
    std::vector<bool> seen(DefaultLiterals::kLiterals, false);
    for (const Entry& entry : entries) {
        const std::string where = Format("line %d: ", entry.line);
        std::size_t index = 0;
        const std::string& context = entry.msgctxt.value_or("");
        // Without a msgctxt the context is empty, so from_chars fails and the entry is refused.
        const auto [end, ec] = std::from_chars(context.data(), context.data() + context.size(), index);
        if (!entry.msgctxt || ec != std::errc() || end != context.data() + context.size() ||
            index >= DefaultLiterals::kLiterals) {
            error = where + "the msgctxt must be a literal number 0.." + std::to_string(DefaultLiterals::kLiterals - 1);
            return false;
        }
        if (seen[index]) {
            error = where + Format("text %d is given twice", int(index));
            return false;
        }
        seen[index] = true;
        // Every entry Reader kept has both a msgid and a msgstr, so these dereferences hold. The
        // msgid must equal the built-in text exactly, so a file whose literal numbering differs
        // from this table's is refused at its first shifted entry.
        if (*entry.msgid != DefaultLiterals::Text(index)) {
            error = where + Format("the msgid of text %d is not its built-in text \"%s\"", int(index),
                                   std::string(DefaultLiterals::Text(index)).c_str());
            return false;
        }
        const auto bytes = encode(set, *entry.msgstr);
        if (!bytes) {
            error = where + Format("text %d holds a character that character set %d does not have (or is not UTF-8)",
                                   int(index), set);
            return false;
        }
        // The limit counts encoded bytes, not UTF-8 characters; it is the same bound
        // TranslationImage::Refusal checks before a send.
        if (bytes->size() > TranslationImage::kMaxTextLength) {
            error = where + Format("text %d is %d characters long; the Tarnvale III takes at most %d", int(index),
                                   int(bytes->size()), int(TranslationImage::kMaxTextLength));
            return false;
        }
        texts[index] = *bytes;
    }
    // The document changes only here, after every entry has passed, so a failure anywhere above
    // leaves it untouched.
    doc.SetName(name);
    doc.SetCharacterSet(set);
    doc.Texts() = std::move(texts);
    return true;
}

} // namespace velquist
