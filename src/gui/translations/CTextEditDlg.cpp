/*
 * Shows a literal's built-in text above its translation, both decoded from the translation's
 * character set, and on OK turns the typed text back into that set's bytes. The constructor keeps
 * the decoded current text in m_shown and the undecoded bytes in m_text. That way accept can tell
 * an untouched edit from a changed one and return the bytes exactly as given. Only when the text
 * differs does accept check each character against the set and encode the whole text; a character
 * the set lacks keeps the dialog open.
 */
#include "translations/CTextEditDlg.h"

#include "app/DisplayFonts.h"
#include "text/CharacterSet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Both boxes show their bytes through the same code-page conversion, whose UTF-8 result QString
// then reads.
QString decode(int set, const std::string& bytes)
{
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(set, bytes));
}

} // namespace

CTextEditDlg::CTextEditDlg(const std::string& original, const std::string& current, int characterSet, QWidget* parent)
    : QDialog(parent), m_characterSet(characterSet), m_shown(decode(characterSet, current)), m_text(current)
{
    setWindowTitle("Edit Text");
    const QFont font = DisplayFonts::Font(characterSet);
    auto* layout = new QVBoxLayout(this);
    auto* originalLabel = new QLabel("Original Text:", this);
    auto* originalText = new QPlainTextEdit(decode(characterSet, original), this);
    originalText->setReadOnly(true);
    originalText->setFont(font);
    // Three lines of the display font plus a 12-pixel margin; with a line spacing of 14 pixels the
    // box is 54 pixels high.
    originalText->setFixedHeight(originalText->fontMetrics().lineSpacing() * 3 + 12);
    originalLabel->setBuddy(originalText);
    auto* newLabel = new QLabel("&New Text:", this);
    m_new = new QPlainTextEdit(m_shown, this);
    m_new->setFont(font);
    m_new->setFixedHeight(m_new->fontMetrics().lineSpacing() * 3 + 12);
    newLabel->setBuddy(m_new);
    layout->addWidget(originalLabel);
    layout->addWidget(originalText);
    layout->addWidget(newLabel);
    layout->addWidget(m_new);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
    // With focus and the whole text selected, typing replaces the current translation at once.
    m_new->setFocus();
    m_new->selectAll();
}

void CTextEditDlg::accept()
{
    const QString typed = m_new->toPlainText();
    // Untouched, the bytes stay exactly as they were.
    if (typed == m_shown) {
        QDialog::accept();
        return;
    }
    // A character outside the Basic Multilingual Plane arrives as two surrogate halves and is
    // refused; the message shows "?" for it, since a lone half cannot be printed.
    for (const QChar c : typed) {
        if (c.isSurrogate() || !velquist::CharacterSet::FromUnicode(m_characterSet, c.unicode())) {
            QMessageBox::information(this, "Edit Text",
                                     QString("The character \"%1\" is not in this translation's character set.")
                                         .arg(c.isSurrogate() ? QString("?") : QString(c)));
            return;
        }
    }
    // Reached only after every character passed FromUnicode, so Text() now returns the new bytes;
    // after Cancel, m_text still holds the current bytes.
    m_text = velquist::CharacterSet::EncodeFromUtf8(m_characterSet, typed.toStdString());
    QDialog::accept();
}
