/*
 * A single-line plain-text field for an equation expression. It ignores Enter so the dialog's
 * default button receives it, turns pasted line breaks into blanks, and cuts any text beyond
 * kMaxLength after each change. The highlighter is attached to the document at construction, so
 * every edit is recoloured.
 */
#include "equations/ExpressionEdit.h"

#include "equations/ExpressionHighlighter.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

ExpressionEdit::ExpressionEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_highlighter = new ExpressionHighlighter(document());
    connect(this, &QPlainTextEdit::textChanged, this, &ExpressionEdit::limitLength);
}

QSize ExpressionEdit::sizeHint() const
{
    // One text line plus the document margins, the frame and two pixels, so the fixed-height field
    // shows exactly one row; the width is 40 advances of 'M'.
    const int h = fontMetrics().height() + 2 * int(document()->documentMargin()) + 2 * frameWidth() + 2;
    return {fontMetrics().horizontalAdvance('M') * 40, h};
}

QSize ExpressionEdit::minimumSizeHint() const { return {100, sizeHint().height()}; }

void ExpressionEdit::setText(const QString& text)
{
    // Truncating first means the textChanged handler has nothing left to cut.
    setPlainText(text.left(kMaxLength));
    moveCursor(QTextCursor::End);
}

void ExpressionEdit::insertAtCaret(const QString& text)
{
    insertPlainText(text);
    setFocus();
}

void ExpressionEdit::keyPressEvent(QKeyEvent* event)
{
    // One line: Enter goes to the dialog (its default button).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The ignored event propagates to the parent dialog.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ExpressionEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText()) {
        QString text = source->text();
        // CR and LF are each replaced, so "a\r\nb" becomes "a  b" with two blanks and the document
        // stays one block.
        text.replace('\r', ' ').replace('\n', ' ');
        insertPlainText(text);
    }
}

void ExpressionEdit::limitLength()
{
    // removeSelectedText below emits textChanged again; m_limiting stops that nested call from
    // trimming a second time.
    if (m_limiting || toPlainText().size() <= kMaxLength)
        return;
    // Whatever went beyond the limit is cut off at the end, as a full field refuses it.
    m_limiting = true;
    QTextCursor cursor(document());
    // Example: 260 characters after a paste; positions 255 to 259 are selected and removed,
    // leaving 255.
    cursor.setPosition(kMaxLength);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_limiting = false;
}
