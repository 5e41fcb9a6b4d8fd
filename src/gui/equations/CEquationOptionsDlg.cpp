/*
 * Shows an equation set's name and its disable-all flag, both filled from the constructor's
 * arguments; after exec returns Accepted the caller reads them back through Name and DisableAll.
 */
#include "equations/CEquationOptionsDlg.h"

#include "equations/CEquationDoc.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

CEquationOptionsDlg::CEquationOptionsDlg(const QString& name, bool disableAll, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Equation Set Options");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new QLineEdit(name, this);
    m_name->setMaxLength(int(velquist::CEquationDoc::kMaxNameLength)); // what the file keeps
    m_name->setMinimumWidth(260);
    form->addRow("Equation Set &Name:", m_name);
    layout->addLayout(form);
    m_disableAll = new QCheckBox("Disable all initially at download", this);
    m_disableAll->setChecked(disableAll);
    layout->addWidget(m_disableAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK only closes the dialog: the name is not checked, so an empty name comes back as typed.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CEquationOptionsDlg::Name() const { return m_name->text(); }
bool CEquationOptionsDlg::DisableAll() const { return m_disableAll->isChecked(); }
