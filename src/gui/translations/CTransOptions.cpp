/*
 * Edits a translation's name and character set. The name is shown decoded from the set it was
 * stored in, and Name() reads it back encoded in whichever set is selected when asked. Before
 * closing, accept checks each character of the name against the selected set, so a name the new
 * set cannot hold keeps the dialog open.
 */
#include "translations/CTransOptions.h"

#include "text/CharacterSet.h"
#include "translations/CTranslation.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

using Sets = velquist::CharacterSet;

CTransOptions::CTransOptions(const std::string& name, int characterSet, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Translation Options");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(QString::fromStdString(Sets::DecodeToUtf8(characterSet, name)), this);
    m_name->setMaxLength(int(velquist::CTranslation::kMaxNameLength)); // what the file keeps
    m_name->setMinimumWidth(280);
    form->addRow("Translation &Name:", m_name);
    m_set = new QComboBox(this);
    for (int i = 0; i < Sets::kCount; ++i) {
        const std::string_view text = Sets::ListText(i);
        m_set->addItem(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    // An index outside the list, such as -1 or kCount, falls back to the first set.
    m_set->setCurrentIndex(characterSet >= 0 && characterSet < Sets::kCount ? characterSet : 0);
    form->addRow("&Character Set:", m_set);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string CTransOptions::Name() const
{
    // Encodes with the set selected now, not the one the name was decoded from, so the stored
    // bytes follow a change of set.
    return Sets::EncodeFromUtf8(CharacterSetIndex(), m_name->text().toStdString());
}

int CTransOptions::CharacterSetIndex() const { return m_set->currentIndex(); }

void CTransOptions::accept()
{
    for (const QChar c : m_name->text()) {
        // The check uses the set chosen in the list, because Name() encodes with that set after
        // OK.
        if (c.isSurrogate() || !Sets::FromUnicode(CharacterSetIndex(), c.unicode())) {
            QMessageBox::information(this, windowTitle(),
                                     "The name holds a character that the chosen character set does not have.");
            return;
        }
    }
    QDialog::accept();
}
