#pragma once

#include <QSyntaxHighlighter>

#include <string>

namespace velquist {
class CEquation;
class CEquationDoc;
} // namespace velquist

// Colours the words of an equation expression (operators, registers and data items,
// constants) and underlines the word where the last check stopped.
class ExpressionHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    enum class Word { Other, Operator, Register, Constant };

    explicit ExpressionHighlighter(QTextDocument* document);

    static Word Classify(const QString& word);
    // The blank-separated word of `expression` at which validating the line fails:
    // the first word from which on every longer start of the expression fails as the whole
    // does. {-1, 0} when the expression validates. Returned as {position, length}.
    static std::pair<int, int> FailingWord(const velquist::CEquation& line, const std::string& expression,
                                           const velquist::CEquationDoc& set);

    void SetErrorWord(std::pair<int, int> word);
    std::pair<int, int> ErrorWord() const { return m_error; }

protected:
    void highlightBlock(const QString& text) override;

private:
    std::pair<int, int> m_error{-1, 0};
};
