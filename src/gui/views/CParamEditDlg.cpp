/*
 * Builds and runs the dialog for one program-code value and its security level. The constructor
 * lays out a title, a separator and a form. The form holds one of two things: the current and new
 * value rows, where an edit and an option list are stacked with one page active, or an empty area
 * a variant fills. Description, comments and the level list follow. On showing, focus goes to the
 * widget valueFocusWidget names. OK goes through CommitValue: option records take the chosen
 * entry, other values are validated, and a refused value keeps the dialog open. Value bytes use
 * the setup's code page, definition texts page 0.
 */
#include "views/CParamEditDlg.h"

#include "model/CParam.h"
#include "model/ParamValidation.h"
#include "text/CharacterSet.h"
#include "text/LeadingNumber.h"
#include "ui/Ui.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace {

// Minimum width in pixels of the new-value edit and of the description label.
constexpr int kValueFieldWidth = 300;
// Number of entries in the level list: indices 0..4 are shown as Level 1..Level 5.
constexpr int kLevelCount = 5;

} // namespace

// The ordinary dialog, with the current and new value rows.
CParamEditDlg::CParamEditDlg(const Setup& setup, QWidget* parent) : CParamEditDlg(setup, ValueArea::Edit, parent) {}

CParamEditDlg::CParamEditDlg(const Setup& setup, ValueArea area, QWidget* parent) : QDialog(parent), m_setup(setup)
{
    Q_ASSERT(m_setup.param);
    setWindowTitle(kWindowTitle);
    // The help context is kept as a dynamic "helpContext" property on the dialog as well as in the
    // setup.
    setProperty("helpContext", m_setup.helpContext);
    build(area);
}

void CParamEditDlg::build(ValueArea area)
{
    auto* layout = new QVBoxLayout(this);

    m_title = new QLabel(DefinitionText(m_setup.title), this);
    m_title->setObjectName("title");
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);

    m_form = new QFormLayout;
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(m_form);

    // With the CheckBoxes area the value rows are never built, so m_valueStack, m_currentValue,
    // m_newValueEdit, m_options and m_hint stay null and their accessors return null;
    // valueFocusWidget depends on the null stack.
    if (area == ValueArea::Edit) {
        addValueRows();
    } else {
        m_valueArea = new QWidget(this);
        m_form->addRow(m_valueArea);
    }

    m_description = new QLabel(DefinitionText(m_setup.description), this);
    m_description->setObjectName("description");
    m_description->setWordWrap(true);
    m_description->setMinimumWidth(kValueFieldWidth);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_form->addRow("Description:", m_description);

    m_applicability = new QLabel(DefinitionText(param().ApplicabilityText()), this);
    m_applicability->setObjectName("applicability");
    m_form->addRow("Comments:", m_applicability);
    // The Comments row is hidden when the definition has no applicability text.
    m_form->setRowVisible(m_applicability, !m_applicability->text().isEmpty());

    m_level = new QComboBox(this);
    m_level->setObjectName("level");
    // fillLevels also disables the list when the level is fixed.
    fillLevels();
    m_form->addRow("&Security Level:", m_level);

    layout->addStretch();
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CParamEditDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help is not shown here: the context number goes out through helpRequested for the owner to
    // handle.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(m_setup.helpContext); });
    // F1 inside a modal dialog never reaches the main window's Help menu.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [this] { emit helpRequested(m_setup.helpContext); });
    layout->addWidget(buttons);
}

void CParamEditDlg::showEvent(QShowEvent* event)
{
    // The base handling runs first; then, each time the dialog is shown, the value widget takes
    // the focus.
    QDialog::showEvent(event);
    focusValue();
}

void CParamEditDlg::focusValue()
{
    // The person opened the dialog to type a new value: start there, with the old one selected
    // so that typing replaces it, and never on the read-only current value.
    QWidget* target = valueFocusWidget();
    // A variant without value rows that does not name its own widget gets no initial focus.
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // Only a line edit gets its text selected; a combo box just takes the focus.
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        edit->selectAll();
}

QWidget* CParamEditDlg::valueFocusWidget() const
{
    // No stack means the value rows were not built (the CheckBoxes area).
    if (!m_valueStack)
        return nullptr;
    // The same HasOptions test that chose the visible page picks the focus widget, so the focus
    // lands on the page that is shown.
    return param().HasOptions() ? static_cast<QWidget*>(m_options) : m_newValueEdit;
}

void CParamEditDlg::addValueRows()
{
    // The current value shows the stored bytes as they are, while the new-value edit starts from
    // DisplayText of the same bytes, so the two may differ.
    m_currentValue = new QLineEdit(valueText(m_setup.currentValue), this);
    m_currentValue->setObjectName("currentValue");
    m_currentValue->setReadOnly(true);
    // Still selectable with the mouse, but Tab and the first focus go to the new value.
    m_currentValue->setFocusPolicy(Qt::ClickFocus);
    m_form->addRow("Current Value:", m_currentValue);

    // The option list takes the place of the edit when the definition has one.
    m_valueStack = new QStackedWidget(this);
    m_newValueEdit = new QLineEdit(valueText(param().DisplayText(m_setup.currentValue)), m_valueStack);
    m_newValueEdit->setObjectName("newValue");
    m_newValueEdit->setMinimumWidth(kValueFieldWidth);
    m_options = new QComboBox(m_valueStack);
    m_options->setObjectName("options");
    m_valueStack->addWidget(m_newValueEdit);
    m_valueStack->addWidget(m_options);
    m_valueStack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_form->addRow("&New Value:", m_valueStack);

    // Only the page in use is enabled, so the hidden one takes no input; the text font is applied
    // only to the two line edits, never to the option list.
    if (param().HasOptions()) {
        fillOptions();
        m_valueStack->setCurrentWidget(m_options);
        m_newValueEdit->setEnabled(false);
    } else {
        m_options->setEnabled(false);
        if (m_setup.textFont) {
            m_currentValue->setFont(*m_setup.textFont);
            m_newValueEdit->setFont(*m_setup.textFont);
        }
    }
    // The stack sizes itself to its larger page; keep it one line high.
    m_valueStack->setFixedHeight(std::max(m_newValueEdit->sizeHint().height(), m_options->sizeHint().height()));

    // The hint goes in an unlabelled row under the value.
    m_hint = new QLabel(DefinitionText(m_setup.hint), this);
    m_hint->setObjectName("hint");
    m_form->addRow(QString(), m_hint);
}

void CParamEditDlg::fillOptions()
{
    const velquist::CParam& p = param();
    // No more entries are listed than both the option vector holds and OptionCount says, and a
    // negative OptionCount counts as zero; for example, 5 texts with OptionCount 3 give entries
    // 0..2.
    const std::size_t count = std::min(p.options.size(), std::size_t(std::max(p.OptionCount(), 0)));
    for (std::size_t i = 0; i < count; ++i)
        m_options->addItem(DefinitionText(OptionEntryBytes(p.width, int(i), p.options[i])));
    // Only the leading number of an option value counts.
    const int selected = velquist::LeadingNumber::ToInt(p.DisplayText(m_setup.currentValue));
    // A number outside the listed entries leaves nothing selected (index -1), which CommitValue
    // treats as keeping the shown value.
    m_options->setCurrentIndex(selected >= 0 && selected < m_options->count() ? selected : -1);
}

void CParamEditDlg::fillLevels()
{
    for (int level = 1; level <= kLevelCount; ++level)
        m_level->addItem(QString("Level %1").arg(level));
    const int level = m_setup.securityLevel;
    // A level of -1 (none), or any value outside 0..4, leaves the list with no selection.
    m_level->setCurrentIndex(level >= 0 && level < kLevelCount ? level : -1);
    m_level->setEnabled(!m_setup.levelFixed);
}

// A fixed level returns the setup's level unchanged, even when the list shows nothing; otherwise
// it returns the list index, which is -1 when nothing is chosen.
int CParamEditDlg::NewLevel() const { return m_setup.levelFixed ? m_setup.securityLevel : m_level->currentIndex(); }

std::string CParamEditDlg::OptionEntryBytes(int width, int number, const std::string& text)
{
    char entry[512];
    // The * takes width as the field width, so the number is zero-padded to that many digits; a
    // number with more digits is printed in full.
    std::snprintf(entry, sizeof entry, "%0*d %s", width, number, text.c_str());
    return entry;
}

void CParamEditDlg::accept()
{
    std::string value;
    // On refusal the dialog stays open and m_newValue keeps its earlier content.
    if (!CommitValue(value))
        return;
    m_newValue = std::move(value);
    QDialog::accept();
}

bool CParamEditDlg::CommitValue(std::string& value)
{
    const velquist::CParam& p = param();
    // Option records need no validation: the entry built from the chosen option is stored as it
    // is.
    if (p.HasOptions()) {
        const int chosen = m_options->currentIndex();
        // Nothing chosen (the stored number names no option): the value stays as it is shown.
        value = chosen >= 0 ? OptionEntryBytes(p.width, chosen, p.options[std::size_t(chosen)])
                            : p.DisplayText(m_setup.currentValue);
        return true;
    }
    // The edit text is converted to code-page bytes before validation, and what Validate returns
    // is stored, not the typed text.
    const auto result = velquist::ParamValidation::Validate(p, valueBytes(m_newValueEdit->text()));
    if (!result.ok) {
        refuse(result.message, m_newValueEdit);
        return false;
    }
    value = result.value;
    return true;
}

void CParamEditDlg::refuse(const std::string& message, QWidget* field)
{
    // Refusals go through the application's Ui when one is given; otherwise a plain warning box
    // appears, titled like the dialog.
    if (m_setup.ui)
        m_setup.ui->MessageBox(message, velquist::MsgButtons::Ok, velquist::MsgIcon::Warning);
    else
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(message));
    // Focus returns to the refused field with its text selected, so the person can type the value
    // again.
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

QString CParamEditDlg::DefinitionText(const std::string& text)
{
    // Code page 0 is used for every definition text, whatever page the document's values use.
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(0, text));
}

QString CParamEditDlg::valueText(const std::string& bytes) const
{
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(m_setup.codePage, bytes));
}

std::string CParamEditDlg::valueBytes(const QString& text) const
{
    // Encodes with the same code page that valueText decodes with, so the edit text becomes bytes
    // in the document's page.
    return velquist::CharacterSet::EncodeFromUtf8(m_setup.codePage, text.toStdString());
}
