#pragma once

#include <string>
#include <string_view>

namespace velquist {

class CTranslation;

// A translation as a gettext PO file, for translators' own tools: a header entry (UTF-8,
// with the translation's name and character set in "X-Velquist-Name" and
// "X-Velquist-Character-Set"), then one entry per literal 0..4133 with msgctxt the literal's
// number, msgid its built-in English text and msgstr the translation, all in UTF-8.
//
// The reader is ours and strict: it takes what the gettext tools write (comments, strings
// continued over several lines, the usual escapes) and refuses anything it would have to
// guess at, naming the line or the literal.
class TranslationPo {
public:
    static std::string Export(const CTranslation& doc);
    // Fills name, character set and texts 0..4133 of `doc` (literals without an entry get an
    // empty text). False with `error` and `doc` unchanged when the file is refused: a syntax
    // fault, an entry without a literal number or with one out of range or given twice, a
    // msgid that is not the literal's built-in text, a translation with a character its code
    // page lacks or longer than the controller takes.
    static bool Import(std::string_view po, CTranslation& doc, std::string& error);
};

} // namespace velquist
