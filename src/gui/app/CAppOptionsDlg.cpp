/*
 * Edits the general options in their own copy of the settings file. The constructor reads all six
 * values with Read, builds the check boxes and the print filter list, and shows the values. OK
 * writes CurrentValues back through Write before closing, while Cancel writes nothing. The MRU
 * file count has no control; it is read, carried in m_values and written back unchanged.
 */
#include "app/CAppOptionsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include <string>

namespace {

constexpr const char* kView = "ParamView";
constexpr const char* kPrint = "ParamPrint";
constexpr const char* kGeneral = "General";

} // namespace

// m_settings is declared before m_values, so Read sees the settings already moved in.
CAppOptionsDlg::CAppOptionsDlg(velquist::ProfileFile settings, QWidget* parent)
    : QDialog(parent), m_settings(std::move(settings)), m_values(Read(m_settings))
{
    setWindowTitle(kWindowTitle);
    setProperty("helpContext", kHelpContext);

    auto* view = new QGroupBox("Parameter List", this);
    m_showSecurityLevel = new QCheckBox("Display security level in parameter list view", view);
    m_showUnused = new QCheckBox("Display unused arms and meters in directory tree", view);
    // Kept with its setting, which is read and written back, but not offered.
    m_showUnused->setEnabled(false);
    m_showUnused->setVisible(false);
    auto* viewLayout = new QVBoxLayout(view);
    viewLayout->addWidget(m_showSecurityLevel);
    viewLayout->addWidget(m_showUnused);

    auto* print = new QGroupBox("Printing", this);
    m_suppressUnused = new QCheckBox("Suppress printing unused recipes", print);
    m_printSecurityLevel = new QCheckBox("Include security level on printout", print);
    m_printFilter = new QComboBox(print);
    m_printFilter->addItems(PrintFilterTexts());
    auto* filterLabel = new QLabel("Limit printout of parameters to:", print);
    filterLabel->setBuddy(m_printFilter);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_printFilter);
    filterRow->addStretch();
    auto* printLayout = new QVBoxLayout(print);
    printLayout->addWidget(m_suppressUnused);
    printLayout->addWidget(m_printSecurityLevel);
    printLayout->addLayout(filterRow);

    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The dialog opens no help itself; whoever connects helpRequested decides what to show.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(kHelpContext); });
    // F1 inside a modal dialog never reaches the main window's Help menu.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { emit helpRequested(kHelpContext); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(print);
    layout->addWidget(buttons);
    // Fixes the dialog at the size its layout needs.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_showSecurityLevel->setChecked(m_values.showSecurityLevel != 0);
    m_showUnused->setChecked(m_values.showUnused != 0);
    m_suppressUnused->setChecked(m_values.suppressUnused != 0);
    m_printSecurityLevel->setChecked(m_values.printSecurityLevel != 0);
    // A value outside the list (a hand-edited file) shows and keeps the default, Print All.
    const bool known = m_values.printFilter >= 0 && m_values.printFilter < m_printFilter->count();
    m_printFilter->setCurrentIndex(known ? m_values.printFilter : 0);
}

// Keys missing from the file take the defaults given here: 0 for each option and 5 for the MRU
// count.
CAppOptionsDlg::Values CAppOptionsDlg::Read(const velquist::ProfileFile& settings)
{
    Values v;
    v.showSecurityLevel = settings.GetInt(kView, "ShowSecLvl", 0);
    v.showUnused = settings.GetInt(kView, "ShowUnused", 0);
    v.suppressUnused = settings.GetInt(kPrint, "SuppressUnused", 0);
    v.printSecurityLevel = settings.GetInt(kPrint, "ShowSecLvl", 0);
    v.printFilter = settings.GetInt(kPrint, "SuppressBelowLvl", 0);
    v.mruFileCount = settings.GetInt(kGeneral, "MRUFileCount", 5);
    return v;
}

// Every value is written, including ones the user cannot change here.
bool CAppOptionsDlg::Write(const velquist::ProfileFile& settings, const Values& v)
{
    // One save of the settings file for the whole dialog.
    return settings.WriteStrings({
        {kView, "ShowSecLvl", std::to_string(v.showSecurityLevel)},
        {kView, "ShowUnused", std::to_string(v.showUnused)},
        {kPrint, "SuppressUnused", std::to_string(v.suppressUnused)},
        {kPrint, "ShowSecLvl", std::to_string(v.printSecurityLevel)},
        {kPrint, "SuppressBelowLvl", std::to_string(v.printFilter)},
        {kGeneral, "MRUFileCount", std::to_string(v.mruFileCount)},
    });
}

QStringList CAppOptionsDlg::PrintFilterTexts()
{
    QStringList texts{"Print All"};
    // Replaces the character at index 6, the X, giving "Level 2 and above" through "Level 4 and
    // above". Index 0 is Print All, indexes 1..3 are levels 2..4 and index 4 is Level 5, and that
    // index is the stored value.
    for (char digit = '2'; digit <= '4'; ++digit) {
        QString text = "Level X and above";
        text[6] = QChar(digit);
        texts << text;
    }
    texts << "Level 5";
    return texts;
}

CAppOptionsDlg::Values CAppOptionsDlg::CurrentValues() const
{
    // Starting from m_values carries mruFileCount through unchanged.
    Values v = m_values;
    v.showSecurityLevel = m_showSecurityLevel->isChecked() ? 1 : 0;
    v.showUnused = m_showUnused->isChecked() ? 1 : 0;
    v.suppressUnused = m_suppressUnused->isChecked() ? 1 : 0;
    v.printSecurityLevel = m_printSecurityLevel->isChecked() ? 1 : 0;
    v.printFilter = m_printFilter->currentIndex();
    return v;
}

void CAppOptionsDlg::accept()
{
    // The values are written before QDialog::accept, so they are already saved when exec returns.
    Write(m_settings, CurrentValues());
    QDialog::accept();
}
