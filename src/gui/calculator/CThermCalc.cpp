/*
 * Builds the dialog that collects density samples at temperatures and shows the model's Alpha60
 * result, and keeps it in step with its model. The controls only collect input and pass it on.
 * Each handler calls one model operation and then refresh. refresh refills the sample, details and
 * conversion-log lists, the result and its unit, the units check box and the plot from the model.
 * The widgets hold no samples or results of their own, so calling refresh after any model change
 * is what brings the view back in line.
 */
#include "calculator/CThermCalc.h"

#include "calculator/CSamplePlot.h"
#include "calculator/ExpansionPlot.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <limits>

using velquist::DensityUnit;

namespace {

// The lists share the system's fixed-width font, so text laid out in columns keeps its alignment.
QListWidget* FixedList(const QString& name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return list;
}

void Fill(QListWidget* list, const std::vector<std::string>& lines)
{
    // Replaces every row, so the current row and the selection are lost on each refill.
    list->clear();
    for (const std::string& line : lines)
        list->addItem(QString::fromStdString(line));
}

// A list wide enough for `columns` characters of its fixed font.
void SetWidthInCharacters(QListWidget* list, int columns, int rows)
{
    const QFontMetrics fm(list->font());
    // The width is counted in '0' characters, plus both frame edges and 24 pixels of room; the
    // height is counted in text lines plus the frame.
    list->setMinimumWidth(fm.horizontalAdvance(QString(columns, '0')) + 2 * list->frameWidth() + 24);
    list->setMinimumHeight(fm.height() * rows + 2 * list->frameWidth());
}

} // namespace

// The model is handed the application's Ui; refresh runs once so that the lists, result and plot
// show the model's starting state.
CThermCalc::CThermCalc(AppServices& services, QWidget* parent) : QDialog(parent), m_model(services.ui)
{
    setWindowTitle(kWindowTitle);
    setObjectName("ThermCalc");
    buildControls();
    refresh();
    m_temperature->setFocus();
}

void CThermCalc::buildControls()
{
    auto* rules = new QLabel("Enter at least 2 and at most 20 samples. At least one sample must be taken at a "
                             "temperature above 60 °F and one at a temperature below 60 °F.",
                             this);
    rules->setWordWrap(true);

    // Input: temperature and density with their units.
    auto* input = new QGroupBox("Sample", this);
    m_temperature = new QLineEdit(input);
    m_temperature->setObjectName("Temperature");
    m_density = new QLineEdit(input);
    m_density->setObjectName("Density");
    // The ampersands mark keyboard shortcuts, so each unit can be chosen with Alt and its letter.
    m_fahrenheit = new QRadioButton("°&F", input);
    m_celsius = new QRadioButton("°&C", input);
    m_kgM3 = new QRadioButton("&Kg/m3", input);
    m_lbFt3 = new QRadioButton("l&b/ft3", input);
    m_api = new QRadioButton("&API", input);
    m_relD = new QRadioButton("&Rel. D.", input);
    // All six radio buttons share one parent, where auto-exclusivity alone would let only one of
    // the six be checked; the two groups make temperature and density separate choices.
    auto* temperatureUnits = new QButtonGroup(input);
    temperatureUnits->addButton(m_fahrenheit);
    temperatureUnits->addButton(m_celsius);
    auto* densityUnits = new QButtonGroup(input);
    for (QRadioButton* b : {m_kgM3, m_lbFt3, m_api, m_relD})
        densityUnits->addButton(b);
    // These are the same defaults that OnRemoveAll restores.
    m_fahrenheit->setChecked(true);
    m_kgM3->setChecked(true);
    m_add = new QPushButton("A&dd >>", input);
    auto* temperatureLabel = new QLabel("&Temperature:", input);
    temperatureLabel->setBuddy(m_temperature);
    auto* densityLabel = new QLabel("De&nsity:", input);
    densityLabel->setBuddy(m_density);
    auto* inputGrid = new QGridLayout(input);
    inputGrid->addWidget(temperatureLabel, 0, 0);
    inputGrid->addWidget(m_temperature, 0, 1, 1, 2);
    inputGrid->addWidget(m_fahrenheit, 1, 1);
    inputGrid->addWidget(m_celsius, 1, 2);
    inputGrid->addWidget(densityLabel, 2, 0);
    inputGrid->addWidget(m_density, 2, 1, 1, 2);
    inputGrid->addWidget(m_kgM3, 3, 1);
    inputGrid->addWidget(m_lbFt3, 3, 2);
    inputGrid->addWidget(m_api, 4, 1);
    inputGrid->addWidget(m_relD, 4, 2);
    inputGrid->addWidget(m_add, 5, 1, 1, 2);
    inputGrid->setRowStretch(6, 1);

    // The samples entered, with the plot beside them.
    auto* sampleBox = new QGroupBox("Samples", this);
    m_samples = FixedList("Samples", sampleBox);
    SetWidthInCharacters(m_samples, 45, 8);
    m_removeSelected = new QPushButton("Remove &Selected", sampleBox);
    m_removeAll = new QPushButton("Remove A&ll", sampleBox);
    auto* removeRow = new QHBoxLayout;
    removeRow->addWidget(m_removeSelected);
    removeRow->addWidget(m_removeAll);
    removeRow->addStretch();
    auto* sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_samples);
    sampleLayout->addLayout(removeRow);
    m_plot = new CSamplePlot(this);

    // The result.
    m_calculate = new QPushButton("Calc&ulate >>", this);
    m_result = new QLineEdit(this);
    m_result->setObjectName("Result");
    m_result->setReadOnly(true);
    // The result can be clicked into and copied, but Tab skips it.
    m_result->setFocusPolicy(Qt::ClickFocus);
    // Wide enough for a signed value with ten decimals.
    m_result->setFixedWidth(QFontMetrics(m_result->font()).horizontalAdvance("-0.0000000000") + 12);
    m_unitLabel = new QLabel(this);
    m_unitLabel->setObjectName("ResultUnit");
    m_unitLabel->setMinimumWidth(QFontMetrics(m_unitLabel->font()).horizontalAdvance("%/°C") + 4);
    m_resultUnits = new QCheckBox("Result in %/°C", this);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_calculate);
    resultRow->addSpacing(12);
    resultRow->addWidget(new QLabel("Alpha60:", this));
    resultRow->addWidget(m_result);
    resultRow->addWidget(m_unitLabel);
    resultRow->addSpacing(12);
    resultRow->addWidget(m_resultUnits);
    resultRow->addStretch();

    // Details and conversion log.
    auto* detailsBox = new QGroupBox("Calculation Details", this);
    m_details = FixedList("Details", detailsBox);
    m_details->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SetWidthInCharacters(m_details, 42, 10);
    m_copy = new QPushButton("C&opy", detailsBox);
    m_copy->setToolTip("Copy the selected lines of the details, or all of them, to the clipboard");
    auto* detailsLayout = new QVBoxLayout(detailsBox);
    detailsLayout->addWidget(m_details);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_copy);
    copyRow->addStretch();
    detailsLayout->addLayout(copyRow);
    auto* logBox = new QGroupBox("Conversion Log", this);
    m_log = FixedList("ConversionLog", logBox);
    m_log->setSelectionMode(QAbstractItemView::NoSelection);
    m_log->setFocusPolicy(Qt::NoFocus);
    SetWidthInCharacters(m_log, 42, 10);
    auto* logLayout = new QVBoxLayout(logBox);
    logLayout->addWidget(m_log);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(input);
    top->addWidget(sampleBox, 1);
    top->addWidget(m_plot, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(detailsBox, 1);
    bottom->addWidget(logBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rules);
    layout->addLayout(top, 1);
    layout->addLayout(resultRow);
    layout->addLayout(bottom, 2);
    layout->addWidget(buttons);

    // Return in an input field adds the sample, as the dialog's default button did.
    m_add->setDefault(true);
    m_add->setAutoDefault(true);
    // Without this, a focused button would become the default and Return would press it instead of
    // Add.
    for (QPushButton* b : {m_removeSelected, m_removeAll, m_calculate, m_copy})
        b->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, &CThermCalc::OnAdd);
    connect(m_removeSelected, &QPushButton::clicked, this, &CThermCalc::OnRemoveSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &CThermCalc::OnRemoveAll);
    connect(m_calculate, &QPushButton::clicked, this, &CThermCalc::OnCalculate);
    connect(m_resultUnits, &QCheckBox::clicked, this, &CThermCalc::OnResultUnits);
    connect(m_copy, &QPushButton::clicked, this, &CThermCalc::OnCopyDetails);
    // WidgetShortcut limits the copy key to the details list when it has focus, so copying in
    // other fields is left to those fields.
    auto* copyKey = new QShortcut(QKeySequence::Copy, m_details, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copyKey, &QShortcut::activated, this, &CThermCalc::OnCopyDetails);

    // Tab goes from each value to its unit buttons and then on to Add.
    setTabOrder(m_temperature, m_fahrenheit);
    setTabOrder(m_fahrenheit, m_density);
    setTabOrder(m_density, m_kgM3);
    setTabOrder(m_kgM3, m_add);
}

QRadioButton* CThermCalc::densityButton(DensityUnit unit) const
{
    // KgM3, and any value the switch does not name, fall through to the kg/m3 button.
    switch (unit) {
    case DensityUnit::LbFt3: return m_lbFt3;
    case DensityUnit::Api: return m_api;
    case DensityUnit::RelD: return m_relD;
    case DensityUnit::KgM3: break;
    }
    return m_kgM3;
}

DensityUnit CThermCalc::chosenDensityUnit() const
{
    // The buttons are checked in turn, and kg/m3 is the answer when none of the other three is
    // checked.
    if (m_lbFt3->isChecked())
        return DensityUnit::LbFt3;
    if (m_api->isChecked())
        return DensityUnit::Api;
    if (m_relD->isChecked())
        return DensityUnit::RelD;
    return DensityUnit::KgM3;
}

double CThermCalc::inputValue(const QLineEdit* edit)
{
    const QString text = edit->text().trimmed();
    // An empty field reads as 0 and an unreadable one as NaN; both are passed to the model as they
    // are.
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    // The C locale is tried first, so a decimal point always works; then the system locale, so
    // that with a comma separator "12,5" also reads as 12.5.
    double value = QLocale::c().toDouble(text, &ok);
    if (!ok)
        value = QLocale().toDouble(text, &ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

void CThermCalc::OnAdd()
{
    const auto outcome =
        m_model.Add(inputValue(m_temperature), inputValue(m_density), m_fahrenheit->isChecked(), chosenDensityUnit());
    // The model's outcome says which fields to clear, separately from whether the sample was
    // added.
    if (outcome.clearTemperature)
        m_temperature->clear();
    if (outcome.clearDensity)
        m_density->clear();
    refresh();
    if (outcome.added) {
        // NoUpdate moves the current row to the new sample without selecting it, so a later Remove
        // Selected does not pick it up unasked.
        m_samples->setCurrentRow(m_samples->count() - 1, QItemSelectionModel::NoUpdate);
        m_samples->scrollToBottom();
    }
    // The next sample is typed at once; after a refused density the cursor waits there.
    (outcome.clearDensity && !outcome.clearTemperature ? m_density : m_temperature)->setFocus();
}

void CThermCalc::OnRemoveSelected()
{
    const auto selected = m_samples->selectedItems();
    // The row is -1 when nothing is selected; the model is still asked, and the lists refill only
    // when it reports a change.
    const int row = selected.isEmpty() ? -1 : m_samples->row(selected.front());
    if (m_model.RemoveSelected(row))
        refresh();
}

void CThermCalc::OnRemoveAll()
{
    // Nothing is reset when the model declines.
    if (!m_model.RemoveAll())
        return;
    m_temperature->clear();
    m_density->clear();
    // The units go back to the defaults the dialog starts with.
    m_fahrenheit->setChecked(true);
    m_kgM3->setChecked(true);
    refresh();
    m_temperature->setFocus();
}

void CThermCalc::OnCalculate()
{
    m_model.Calculate();
    refresh();
    // The last lines hold D60 and alpha60 (or, after a failure, the step that stopped it).
    m_details->scrollToBottom();
}

void CThermCalc::OnResultUnits()
{
    // refresh overwrites the check box's own toggle with the model's state, so the box shows what
    // the model holds.
    m_model.ToggleResultUnits();
    refresh();
}

void CThermCalc::OnCopyDetails()
{
    QStringList lines;
    // Collects the selected lines in list order, or every line when none is selected; with an
    // empty list the clipboard is left alone.
    for (int i = 0; i < m_details->count(); ++i)
        if (m_details->item(i)->isSelected())
            lines << m_details->item(i)->text();
    if (lines.isEmpty())
        for (int i = 0; i < m_details->count(); ++i)
            lines << m_details->item(i)->text();
    if (!lines.isEmpty())
        QApplication::clipboard()->setText(lines.join('\n') + '\n');
}

void CThermCalc::refresh()
{
    Fill(m_samples, m_model.SampleRows());
    Fill(m_details, m_model.Details());
    Fill(m_log, m_model.ConversionLog());
    // The log scrolls to its newest line; the details start at the top after each refill unless
    // OnCalculate scrolls them.
    m_log->scrollToBottom();
    m_result->setText(QString::fromStdString(m_model.ResultText()));
    m_unitLabel->setText(QString::fromStdString(m_model.UnitLabel()));
    m_resultUnits->setChecked(m_model.ResultInCelsius());
    // Copy is enabled only when there are details to copy.
    m_copy->setEnabled(m_details->count() > 0);
    // The plot is rebuilt from the model on every refresh, so it follows each sample added or
    // removed.
    m_plot->SetPlot(velquist::ExpansionPlot::Build(m_model));
}
