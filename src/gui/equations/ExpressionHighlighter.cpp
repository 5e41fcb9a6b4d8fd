/*
 * Colours each blank-separated word of an expression by looking it up in the equation tables, and
 * finds the word where validation fails by re-validating shorter and shorter starts of the
 * expression. FailingWord is static and does not touch any highlighter. Its result goes to
 * SetErrorWord, which stores it and rehighlights. highlightBlock then underlines the word that
 * begins at the stored position.
 */
#include "equations/ExpressionHighlighter.h"

#include "equations/CEquation.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"

#include <QRegularExpression>

#include <vector>

using velquist::EquationTables;

namespace {

struct Span {
    int start;
    int length;
};

// Only the space character separates words, and runs of spaces are skipped: "A  + B" gives {0,1},
// {3,1} and {5,1}. Tabs stay inside words.
std::vector<Span> wordsOf(const QString& text)
{
    std::vector<Span> words;
    for (int i = 0; i < text.size();) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text[i] != ' ')
            ++i;
        words.push_back({start, i - start});
    }
    return words;
}

} // namespace

ExpressionHighlighter::ExpressionHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

ExpressionHighlighter::Word ExpressionHighlighter::Classify(const QString& word)
{
    // Matching ignores case because the word is upper-cased first. The checks run in order
    // (operators, named constants, numbers, '@' words, register prefixes), and a word matching
    // several takes the first.
    const QString upper = word.toUpper();
    const std::string w = upper.toStdString();
    for (const auto& op : EquationTables::Operators())
        if (op.name == w)
            return Word::Operator;
    for (const auto& c : EquationTables::NamedConstants())
        if (c.name == w)
            return Word::Constant;
    // Accepts for example "12", "-3.5", ".5" and "1e3". It is static so it is compiled only once.
    static const QRegularExpression number(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)");
    if (number.match(upper).hasMatch())
        return Word::Constant;
    if (upper.startsWith('@'))
        return Word::Register;
    // A register name only has to start the word, so the name followed by any suffix still counts.
    // Empty names are skipped because every string starts with one.
    for (const auto& reg : EquationTables::Registers())
        if (!reg.name.empty() && w.starts_with(reg.name))
            return Word::Register;
    return Word::Other;
}

std::pair<int, int> ExpressionHighlighter::FailingWord(const velquist::CEquation& line, const std::string& expression,
                                                       const velquist::CEquationDoc& set)
{
    auto failure = [&](const std::string& text) {
        // ValidateLine takes the line by non-const reference, so it validates a copy and the
        // caller's line is left unchanged. The lambda returns an empty string on success,
        // otherwise the failure message.
        velquist::CEquation copy = line;
        std::string result;
        return velquist::EquationParser::ValidateLine(copy, text, set, result) ? std::string() : result;
    };
    const std::string whole = failure(expression);
    // Comment lines never get an underline, even when they fail.
    if (whole.empty() || line.IsComment())
        return {-1, 0};
    const QString text = QString::fromStdString(expression);
    const std::vector<Span> words = wordsOf(text);
    // Walking back from the end, the failing word is the first one whose start already fails
    // the same way.
    int found = -1;
    // Example: "A + B C" fails with message M. If "A + B" also gives M but "A +" does not, the
    // loop stops with found at "B". So found is the earliest word from which every longer start
    // fails exactly as the whole does.
    for (int k = int(words.size()) - 1; k >= 0; --k) {
        const std::string prefix = text.left(words[std::size_t(k)].start + words[std::size_t(k)].length).toStdString();
        if (failure(prefix) != whole)
            break;
        found = k;
    }
    // found stays -1 when the start ending at the last word already fails differently from the
    // whole expression.
    if (found < 0)
        return {-1, 0};
    return {words[std::size_t(found)].start, words[std::size_t(found)].length};
}

void ExpressionHighlighter::SetErrorWord(std::pair<int, int> word)
{
    // An unchanged word skips the full rehighlight.
    if (word == m_error)
        return;
    m_error = word;
    rehighlight();
}

void ExpressionHighlighter::highlightBlock(const QString& text)
{
    for (const Span& s : wordsOf(text)) {
        QTextCharFormat format;
        switch (Classify(text.mid(s.start, s.length))) {
        case Word::Operator:
            format.setForeground(QColor(0, 0, 192));
            format.setFontWeight(QFont::Bold);
            break;
        case Word::Register: format.setForeground(QColor(128, 0, 128)); break;
        case Word::Constant: format.setForeground(QColor(0, 128, 0)); break;
        case Word::Other: break;
        }
        // Only the start position is compared with the stored error; the stored length is not used
        // here.
        if (s.start == m_error.first) {
            format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
            format.setUnderlineColor(Qt::red);
        }
        setFormat(s.start, s.length, format);
    }
}
