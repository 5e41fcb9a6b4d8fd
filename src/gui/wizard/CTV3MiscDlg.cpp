/*
 * Edits the I/O shared by all arms and keeps live totals of the digital inputs and outputs used.
 * Each check box and spin box calls changed. changed stores every control into the sheet at once
 * and then refreshes both labels from the sheet's counts, so the totals follow the page as it is
 * edited. Load fills the controls with m_loading set, so those signals do nothing until every
 * value is in, and then calls changed once. Next runs the analog check and then the I/O check.
 */
#include "wizard/CTV3MiscDlg.h"

#include "wizard/CTV3PropertySheet.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

using velquist::CTV3PropertySheet;

namespace {

// A spin box from 0 to most; QSpinBox clamps any value set outside that range.
QSpinBox* countBox(int most)
{
    auto* box = new QSpinBox;
    box->setRange(0, most);
    return box;
}

} // namespace

CTV3MiscDlg::CTV3MiscDlg(CTV3PropertySheet& sheet, velquist::Ui& ui) : CTV3Page(sheet, ui)
{
    setTitle("Shared I/O");
    setSubTitle("The inputs and outputs that serve every arm.");
    m_security = new QCheckBox("Security Switch");
    m_security2 = new QCheckBox("2nd Security Switch");
    m_remoteStopAll = new QCheckBox("Remote Stop (All)");
    for (int i = 0; i < 3; ++i)
        m_permissive[i] = new QCheckBox(QString::asprintf("System Permissive %d", i + 1));
    m_generalInputs = countBox(99);
    m_alarm = new QCheckBox("Alarm Output");
    m_alarm2 = new QCheckBox("2nd Alarm Output");
    m_generalOutputs = countBox(99);
    // The general analog outputs can go no higher than kAnalogChannels.
    m_generalAnalog = countBox(CTV3PropertySheet::kAnalogChannels);
    m_inputs = new QLabel;
    m_outputs = new QLabel;

    auto* inputs = new QGroupBox("Shared Digital Inputs");
    auto* inputGrid = new QGridLayout(inputs);
    QCheckBox* const inputBoxes[] = {m_security,      m_security2,     m_remoteStopAll,
                                     m_permissive[0], m_permissive[1], m_permissive[2]};
    // Row is i % 3 and column is i / 3: the security switches and remote stop fill column 0, and
    // the three system permissives fill column 1.
    for (int i = 0; i < 6; ++i)
        inputGrid->addWidget(inputBoxes[i], i % 3, i / 3);
    auto* inputCount = new QFormLayout;
    inputCount->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    inputCount->addRow("General Purpose:", m_generalInputs);
    // The general-purpose count goes in row 3, below the three rows of check boxes.
    inputGrid->addLayout(inputCount, 3, 0);

    auto* outputs = new QGroupBox("Shared Digital Outputs");
    auto* outputGrid = new QGridLayout(outputs);
    outputGrid->addWidget(m_alarm, 0, 0);
    outputGrid->addWidget(m_alarm2, 1, 0);
    auto* outputCount = new QFormLayout;
    outputCount->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    outputCount->addRow("General Purpose:", m_generalOutputs);
    outputGrid->addLayout(outputCount, 2, 0);

    auto* analog = new QGroupBox("Shared Analog Outputs");
    auto* analogCount = new QFormLayout(analog);
    analogCount->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    analogCount->addRow("General Purpose:", m_generalAnalog);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inputs);
    layout->addWidget(outputs);
    layout->addWidget(analog);
    layout->addWidget(m_inputs);
    layout->addWidget(m_outputs);
    layout->addStretch();

    // Any toggle or value change recomputes the totals through changed.
    for (QCheckBox* box : {m_security, m_security2, m_remoteStopAll, m_permissive[0], m_permissive[1], m_permissive[2],
                           m_alarm, m_alarm2})
        connect(box, &QCheckBox::toggled, this, [this] { changed(); });
    for (QSpinBox* box : {m_generalInputs, m_generalOutputs, m_generalAnalog})
        connect(box, &QSpinBox::valueChanged, this, [this] { changed(); });
}

void CTV3MiscDlg::Load()
{
    m_loading = true;
    m_security->setChecked(m_sheet.securitySwitch);
    m_security2->setChecked(m_sheet.securitySwitch2);
    m_remoteStopAll->setChecked(m_sheet.remoteStopAll);
    for (int i = 0; i < 3; ++i)
        m_permissive[i]->setChecked(m_sheet.systemPermissive[std::size_t(i)]);
    m_generalInputs->setValue(m_sheet.generalInputs);
    m_alarm->setChecked(m_sheet.alarm);
    m_alarm2->setChecked(m_sheet.alarm2);
    m_generalOutputs->setValue(m_sheet.generalOutputs);
    m_generalAnalog->setValue(m_sheet.generalAnalogOutputs);
    m_loading = false;
    // Called once after filling, with m_loading already cleared. Besides showing the totals, it
    // stores the loaded values back, so a count beyond a spin box's range is written back clamped.
    changed();
}

void CTV3MiscDlg::Store()
{
    m_sheet.securitySwitch = m_security->isChecked();
    m_sheet.securitySwitch2 = m_security2->isChecked();
    m_sheet.remoteStopAll = m_remoteStopAll->isChecked();
    for (int i = 0; i < 3; ++i)
        m_sheet.systemPermissive[std::size_t(i)] = m_permissive[i]->isChecked();
    m_sheet.generalInputs = m_generalInputs->value();
    m_sheet.alarm = m_alarm->isChecked();
    m_sheet.alarm2 = m_alarm2->isChecked();
    m_sheet.generalOutputs = m_generalOutputs->value();
    m_sheet.generalAnalogOutputs = m_generalAnalog->value();
}

// The running totals follow every change.
void CTV3MiscDlg::changed()
{
    // Skipped during Load, so Store never copies half-filled controls into the sheet.
    if (m_loading)
        return;
    // Store comes first because InputsUsed and OutputsUsed count from the sheet, not from the
    // controls.
    Store();
    m_inputs->setText(InputsUsedText());
    m_outputs->setText(OutputsUsedText());
}

std::string CTV3MiscDlg::Check()
{
    // The analog message comes first; the I/O check runs only once the analog check passes, so at
    // most one message is shown.
    const std::string analog = m_sheet.CheckAnalog(true);
    return analog.empty() ? m_sheet.CheckIo() : analog;
}
