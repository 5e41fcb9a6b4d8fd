/*
 * Builds the modeless search dialog and turns its buttons into findRequest signals that carry a
 * Request code and the dialog itself; the receiver reads the text and options back through the
 * accessors. Find stores the text in the box's history, marks that a search has run and chooses
 * FindFromCursor or FindFromStart from the check box. Find Next stays disabled until that first
 * Find. A Created request follows construction by way of the event loop.
 */
#include "app/CFindDialog.h"

#include "app/CSearchBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

CFindDialog::CFindDialog(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Search for Text"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("Text to Find:"), this);
    m_text = new CSearchBox(this);
    m_text->setMinimumContentsLength(28);
    m_text->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label->setBuddy(m_text);

    m_ignoreCase = new QCheckBox(QStringLiteral("&Ignore Case"), this);
    m_fromCursor = new QCheckBox(QStringLiteral("&Find From Cursor"), this);

    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_forward = new QRadioButton(QStringLiteral("Forward"), direction);
    m_backward = new QRadioButton(QStringLiteral("Backward"), direction);
    // Forward starts checked, so Forward() is true until Backward is picked.
    m_forward->setChecked(true);
    auto* directionLayout = new QVBoxLayout(direction);
    directionLayout->addWidget(m_forward);
    directionLayout->addWidget(m_backward);

    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_findNext = new QPushButton(QStringLiteral("Find &Next"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    m_find->setDefault(true);
    connect(m_find, &QPushButton::clicked, this, &CFindDialog::onFind);
    connect(m_findNext, &QPushButton::clicked, this, &CFindDialog::onFindNext);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Button states follow every change of the edit text, typed or picked from the history list.
    connect(m_text, &QComboBox::editTextChanged, this, &CFindDialog::updateButtons);

    auto* options = new QVBoxLayout;
    options->addWidget(m_ignoreCase);
    options->addWidget(m_fromCursor);
    options->addStretch();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    buttons->addWidget(m_findNext);
    buttons->addWidget(close);
    buttons->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_text, 0, 1, 1, 2);
    grid->addLayout(options, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    // SetFixedSize gives the dialog its layout's size hint and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs once here so that Find starts disabled while the box is empty.
    updateButtons();
    // The zero-delay timer sends Created only once control is back in the event loop, after the
    // creator has made its connections.
    QTimer::singleShot(0, this, [this] { emit findRequest(Created, this); });
}

QString CFindDialog::SearchText() const { return m_text->currentText(); }

QString CFindDialog::UpperSearchText() const { return SearchText().toUpper(); }

bool CFindDialog::IgnoreCase() const { return m_ignoreCase->isChecked(); }

bool CFindDialog::FromCursor() const { return m_fromCursor->isChecked(); }

bool CFindDialog::Forward() const { return m_forward->isChecked(); }

std::optional<qsizetype> CFindDialog::FindText(const QString& text, const QString& searchText, bool ignoreCase)
{
    // With ignoreCase both strings are upper-cased before indexOf. For example, text "Abc" and
    // search "bC" become "ABC" and "BC", giving 1. indexOf's -1 for a miss becomes nullopt.
    const qsizetype at = ignoreCase ? text.toUpper().indexOf(searchText.toUpper()) : text.indexOf(searchText);
    if (at < 0)
        return std::nullopt;
    return at;
}

void CFindDialog::updateButtons()
{
    const bool hasText = !m_text->currentText().isEmpty();
    m_find->setEnabled(hasText);
    // An empty text would match every row, so Find Next waits for a text as well.
    m_findNext->setEnabled(m_searched && hasText);
}

void CFindDialog::onFind()
{
    // The button is disabled on empty text, but the guard also covers a press that comes in before
    // updateButtons has run.
    if (SearchText().isEmpty())
        return;
    m_text->AddToHistory(SearchText());
    // m_searched never goes back to false, so after one Find, Find Next is enabled whenever the
    // text is not empty.
    m_searched = true;
    updateButtons();
    emit findRequest(FromCursor() ? FindFromCursor : FindFromStart, this);
}

void CFindDialog::onFindNext()
{
    // Both guards repeat the enabling rule of updateButtons, so a request only goes out after a
    // first Find and with a text.
    if (!m_searched || SearchText().isEmpty())
        return;
    emit findRequest(FindNext, this);
}
