/*
 * Edits one equation line held in m_line. build() lays out the destination list, index field,
 * expression editor, read-only result field, Disable box, register button and shortcut grid, and
 * then the constructor loads the line into them. Each change that matters (a new destination, an
 * edited index, an inserted register, OK) ends in Validate. Validate copies the fields into m_line
 * through takeFields, runs EquationParser::ValidateLine against the set, shows the text it returns
 * and marks the failing word. m_checkedText and m_shownIndex record what the last check saw, so
 * unchanged input neither re-checks nor clears the mark.
 */
#include "equations/CEquationDlg.h"

#include "app/AppServices.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationParser.h"
#include "equations/EquationTables.h"
#include "equations/EquationText.h"
#include "equations/ExpressionEdit.h"
#include "equations/ExpressionHighlighter.h"
#include "model/DataItemCatalogue.h"
#include "views/CRegisterBrowseDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using velquist::CEquation;
using velquist::EquationTables;

namespace {

// Rows whose register number the person types; any other row fixes it.
bool indexIsTyped(int row)
{
    // The index field is enabled only for these five rows, and ChooseDestination restarts it at 1
    // for them.
    return row == EquationTables::kTempBool || row == EquationTables::kUserBool || row == EquationTables::kTempFloat ||
           row == EquationTables::kUserFloat || row == EquationTables::kComment;
}

// The register number a row fixes.
int fixedIndex(int row)
{
    // A digital output's number counts from 1 at the range start, so kFirstDigOut + 2 gives 3.
    // Timer and analog output numbers are counted from the rows kUserAlarm and kComment instead of
    // from their own range starts.
    if (row >= EquationTables::kFirstDigOut && row <= EquationTables::kLastDigOut)
        return row - EquationTables::kFirstDigOut + 1;
    if (row >= EquationTables::kFirstTimer && row <= EquationTables::kLastTimer)
        return row - EquationTables::kUserAlarm;
    if (row >= EquationTables::kFirstAnaOut && row <= EquationTables::kLastAnaOut)
        return row - EquationTables::kComment;
    if (row == EquationTables::kNotUsed)
        return 24;
    return 0; // the user alarm
}

// Only the index and the first term's kind are set here; the destination and the values keep
// CEquation's defaults.
CEquation newLine()
{
    CEquation line;
    line.destinationIndex = 1;
    line.kinds[0] = CEquation::IntegerConstant;
    return line;
}

} // namespace

// The line is copied into m_line, while the set and the services are held by reference, so both
// must outlive the dialog.
CEquationDlg::CEquationDlg(const std::optional<CEquation>& line, const velquist::CEquationDoc& set,
                           AppServices& services, QWidget* parent)
    : QDialog(parent), m_line(line ? *line : newLine()), m_set(set), m_services(services)
{
    setWindowTitle("Edit Equation Line");
    // The default chooser opens the register browser with kArms arms and gives no key when it is
    // cancelled.
    chooseRegister = [this]() -> std::optional<std::uint32_t> {
        CRegisterBrowseDlg dlg(m_services.catalogue, m_services.ui, kArms, false, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.Key();
    };
    // The widgets must exist before the constructor fills them below.
    build();
    // An invalid stored row shows as Not Used, and the first Validate writes that row back into
    // m_line through takeFields.
    m_destination->setCurrentIndex(EquationTables::IsValidRow(m_line.destination) ? m_line.destination
                                                                                  : EquationTables::kNotUsed);
    m_index->setText(QString::number(m_line.destinationIndex));
    // The stored index is shown even for a fixed row; it is not recomputed with fixedIndex here.
    m_index->setEnabled(indexIsTyped(m_destination->currentIndex()));
    // This is the baseline that lets onIndexEdited ignore a finished edit that left the number as
    // it was.
    m_shownIndex = m_line.destinationIndex;
    m_expression->setText(QString::fromStdString(velquist::EquationText::ExpressionText(m_line)));
    m_disable->setChecked(m_line.disabled != 0);
    // The first check fills the result field and the error mark before the dialog appears.
    Validate();
    // activated fires only on a choice made in the list, so the setCurrentIndex calls made in code
    // do not run ChooseDestination again.
    connect(m_destination, &QComboBox::activated, this, [this](int row) { ChooseDestination(row); });
    connect(m_index, &QLineEdit::editingFinished, this, &CEquationDlg::onIndexEdited);
    // Typing leaves the last check's result shown, but its mark moves off words that changed.
    // (Colouring also tells of a change: only a new text counts.)
    connect(m_expression, &QPlainTextEdit::textChanged, this, [this] {
        if (m_expression->text() != m_checkedText)
            m_expression->highlighter()->SetErrorWord({-1, 0});
    });
}

void CEquationDlg::build()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("With the result of this line, set the following:", this));
    auto* destination = new QHBoxLayout;
    m_destination = new QComboBox(this);
    for (const auto& reg : EquationTables::Registers())
        m_destination->addItem(QString::fromStdString(reg.description));
    m_destination->setMaxVisibleItems(20);
    destination->addWidget(m_destination, 1);
    m_index = new QLineEdit(this);
    // This range fits the std::int16_t that takeFields casts the field to, so a typed index cannot
    // wrap.
    m_index->setValidator(new QIntValidator(-32768, 32767, m_index));
    m_index->setMaximumWidth(70);
    destination->addWidget(new QLabel("Index:", this));
    destination->addWidget(m_index);
    layout->addLayout(destination);

    auto* expressionLabel = new QLabel("Use this &expression to calculate the result:", this);
    layout->addWidget(expressionLabel);
    m_expression = new ExpressionEdit(this);
    expressionLabel->setBuddy(m_expression);
    layout->addWidget(m_expression);
    m_result = new QLineEdit(this);
    m_result->setReadOnly(true);
    m_result->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_result);

    auto* row = new QHBoxLayout;
    m_disable = new QCheckBox("Disable", this);
    row->addWidget(m_disable);
    row->addStretch(1);
    // setAutoDefault(false) keeps Enter going to OK instead of opening the chooser when this
    // button has focus.
    m_register = new QPushButton("@&Register...", this);
    m_register->setAutoDefault(false);
    connect(m_register, &QPushButton::clicked, this, [this] {
        // A cancelled chooser inserts nothing.
        if (std::optional<std::uint32_t> key = chooseRegister())
            InsertRegister(*key);
    });
    row->addWidget(m_register);
    layout->addLayout(row);
    layout->addWidget(buildShortcuts());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is routed to the overriding accept so that the line is normalized and checked before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CEquationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(620);
}

// There are 28 captions: ten digits, ".", and 17 operators. The operators carry a leading space to
// part them from the previous token, while digits and the point carry none so that numbers stay
// whole.
QStringList CEquationDlg::ShortcutCaptions()
{
    QStringList captions;
    for (char d = '0'; d <= '9'; ++d)
        captions << QString(QChar(d));
    captions << "."
             << " +"
             << " -"
             << " *"
             << " /"
             << " <"
             << " <="
             << " >"
             << " >="
             << " ="
             << " !="
             << " NOT"
             << " AND"
             << " OR"
             << " XOR"
             << " ABS"
             << " POW"
             << " IF";
    return captions;
}

QWidget* CEquationDlg::buildShortcuts()
{
    auto* box = new QGroupBox("Shortcut Buttons:", this);
    auto* grid = new QGridLayout(box);
    grid->setSpacing(2);
    const QStringList captions = ShortcutCaptions();
    constexpr int kPerRow = 11;
    // At 11 buttons a row the 28 captions fill two rows, and the third row holds 6; i = 22 lands
    // at row 2, column 0.
    for (qsizetype i = 0; i < captions.size(); ++i) {
        auto* button = new QPushButton(captions[i], box);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus); // the caret stays where it was in the expression
        button->setMinimumWidth(44);
        const QString caption = captions[i];
        // Each button captures its own caption by value.
        connect(button, &QPushButton::clicked, this, [this, caption] { m_expression->insertAtCaret(caption); });
        grid->addWidget(button, int(i / kPerRow), int(i % kPerRow));
    }
    // Kept for its place in the set of buttons; ENDIF is not typed by hand.
    auto* endif = new QPushButton("ENDIF", box);
    // The button belongs to the box but is never put in the grid.
    endif->setVisible(false);
    endif->setEnabled(false);
    return box;
}

void CEquationDlg::takeFields()
{
    m_line.destination = m_destination->currentIndex();
    // An empty field gives 0.
    m_line.destinationIndex = std::int16_t(m_index->text().toInt());
    m_line.SetDisabled(m_disable->isChecked());
}

bool CEquationDlg::Validate()
{
    // ValidateLine must see the current destination, index and Disable state, not the ones from
    // the last check.
    takeFields();
    const std::string expression = m_expression->text().toStdString();
    std::string text;
    const bool ok = velquist::EquationParser::ValidateLine(m_line, expression, m_set, text);
    m_result->setText(QString::fromStdString(text));
    // The textChanged handler compares against this to decide whether the shown mark is stale.
    m_checkedText = m_expression->text();
    // {-1, 0} clears the mark; on failure FailingWord finds the word to mark.
    m_expression->highlighter()->SetErrorWord(ok ? std::pair(-1, 0)
                                                 : ExpressionHighlighter::FailingWord(m_line, expression, m_set));
    return ok;
}

void CEquationDlg::ChooseDestination(int row)
{
    // Setting the row here lets a direct call match a choice made in the list.
    m_destination->setCurrentIndex(row);
    if (indexIsTyped(row)) {
        m_index->setEnabled(true);
        // A typed row drops the previous index and starts again at 1.
        m_index->setText("1");
    } else {
        m_index->setEnabled(false);
        m_index->setText(QString::number(fixedIndex(row)));
    }
    // Updating the baseline here stops the next editingFinished from checking the same number
    // again.
    m_shownIndex = m_index->text().toInt();
    Validate();
}

void CEquationDlg::onIndexEdited()
{
    // editingFinished also fires when focus leaves the field. "007" and "7" both read as 7, so
    // retyping one as the other does not re-check.
    if (m_index->text().toInt() == m_shownIndex)
        return;
    m_shownIndex = m_index->text().toInt();
    Validate();
}

void CEquationDlg::InsertRegister(std::uint32_t key)
{
    // The key is padded to seven digits and set off by spaces: key 42 inserts " @0000042 ".
    m_expression->insertAtCaret(QString(" @%1 ").arg(key, 7, 10, QChar('0')));
    std::string text = m_expression->text().toStdString();
    // A comment row keeps its text as typed; any other row has the whole expression normalized and
    // written back.
    if (m_destination->currentIndex() != EquationTables::kComment) {
        velquist::EquationParser::NormalizeExpression(text);
        m_expression->setText(QString::fromStdString(text));
    }
    Validate();
}

void CEquationDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_expression->setFocus();
    // The expression is selected so that typing replaces it at once.
    m_expression->selectAll();
}

void CEquationDlg::accept()
{
    // This is the same normalization InsertRegister applies, done before the final check.
    if (m_destination->currentIndex() != EquationTables::kComment) {
        std::string text = m_expression->text().toStdString();
        velquist::EquationParser::NormalizeExpression(text);
        m_expression->setText(QString::fromStdString(text));
    }
    // A failing check leaves the dialog open with the error shown.
    if (!Validate()) {
        m_expression->setFocus();
        return; // the error shows below the expression
    }
    QDialog::accept();
}
