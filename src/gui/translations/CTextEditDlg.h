#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

// "Edit Text": a literal's built-in text (read only) above its translation, both in the
// display font of the translation's character set. The translation comes back as bytes of
// that character set's code page; OK refuses a character the code page does not have.
class CTextEditDlg : public QDialog {
    Q_OBJECT
public:
    CTextEditDlg(const std::string& original, const std::string& current, int characterSet, QWidget* parent = nullptr);

    // The translation as typed, in the code page (the current text when nothing was changed).
    std::string Text() const { return m_text; }
    QPlainTextEdit* newTextEdit() const { return m_new; }

    void accept() override;

private:
    QPlainTextEdit* m_new = nullptr;
    int m_characterSet;
    QString m_shown; // the current text as first shown
    std::string m_text;
};
