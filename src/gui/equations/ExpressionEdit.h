#pragma once

#include <QPlainTextEdit>

class ExpressionHighlighter;

// The one-line field of an equation expression, coloured word by word; at most 255
// characters, no line breaks (Enter is the dialog's).
class ExpressionEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 255;

    explicit ExpressionEdit(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // Replaces the text and puts the caret at its end.
    void setText(const QString& text);
    void insertAtCaret(const QString& text);
    ExpressionHighlighter* highlighter() const { return m_highlighter; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void limitLength();

    ExpressionHighlighter* m_highlighter = nullptr;
    bool m_limiting = false;
};
