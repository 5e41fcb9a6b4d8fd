/*
 * Shows and edits the options of one arm in the shared property sheet: its pump, block valves and
 * inputs, and on arm 0's page also the sheet-wide dual pulse and transmitter security flags. Load
 * copies the sheet's answers into the check boxes with m_loading set, so the dual pulse handler
 * ignores those toggles. Store copies the answers back, and the base page's Next then runs
 * CheckIo. The dual pulse handler writes the sheet at once, so enableSecurity asks
 * TransmitterSecurityAllowed only after the sheet holds the new value. Block valve answers are
 * kept only for sequential arm types.
 */
#include "wizard/CTV3ArmDetailDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;

CTV3ArmDetailDlg::CTV3ArmDetailDlg(CTV3PropertySheet& sheet, velquist::Ui& ui, int arm)
    : CTV3Page(sheet, ui), m_arm(arm)
{
    // Titles count arms from 1 while m_arm counts from 0, so arm 0 is shown as "Arm #1".
    setTitle(QString::asprintf("Arm #%d Configuration Detail", arm + 1));
    m_dualPulse = new QCheckBox("Dual Pulse Transmitter");
    m_security = new QCheckBox("Transmitter Security (/A)");
    m_pump = new QCheckBox("Product Pump Output");
    m_blockValves = new QCheckBox("Block Valve Outputs");
    m_feedback = new QCheckBox("Block Valve Feedback");
    m_reset = new QCheckBox("Transaction Reset Input");
    m_tray = new QCheckBox("Ticket Tray Switch");
    m_highFlow = new QCheckBox("1st / 2nd High Flow Switch");
    m_remoteStart = new QCheckBox("Remote Start Input");
    m_remoteStop = new QCheckBox("Remote Stop Input");
    m_permissive = new QCheckBox("Permissive Input");
    m_permissive2 = new QCheckBox("2nd Permissive Input");

    auto* pulses = new QGroupBox("Meter Pulse Transmitters (all arms)");
    auto* pulseLayout = new QVBoxLayout(pulses);
    pulseLayout->addWidget(m_dualPulse);
    pulseLayout->addWidget(m_security);
    auto* outputs = new QGroupBox("Outputs");
    auto* outputLayout = new QVBoxLayout(outputs);
    for (QCheckBox* box : {m_pump, m_blockValves})
        outputLayout->addWidget(box);
    outputLayout->addStretch();
    auto* inputs = new QGroupBox("Inputs");
    auto* inputLayout = new QGridLayout(inputs);
    QCheckBox* const order[] = {m_feedback,    m_reset,      m_tray,       m_highFlow,
                                m_remoteStart, m_remoteStop, m_permissive, m_permissive2};
    // Row is i % 4 and column is i / 4, so the first four boxes fill column 0; for example i = 5
    // (remote stop) lands in row 1, column 1.
    for (int i = 0; i < 8; ++i)
        inputLayout->addWidget(order[i], i % 4, i / 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pulses);
    layout->addWidget(outputs);
    layout->addWidget(inputs);
    layout->addStretch();

    // Dual pulse is sheet-wide and can only be edited on arm 0's page. Turning it off also
    // unchecks security, so security is never left checked without it. m_loading skips this
    // handler while Load sets the box.
    connect(m_dualPulse, &QCheckBox::toggled, this, [this] {
        if (m_loading)
            return;
        m_sheet.dualPulse = m_dualPulse->isChecked();
        if (!m_sheet.dualPulse)
            m_security->setChecked(false);
        enableSecurity();
    });
}

bool CTV3ArmDetailDlg::Applies() const { return m_sheet.ArmDetailPageApplies(m_arm); }

void CTV3ArmDetailDlg::Load()
{
    m_loading = true;
    auto& arm = m_sheet.arms[std::size_t(m_arm)];
    const bool sequential = ArmTypeList::IsSequential(arm.type);
    // A sequential arm's block valve outputs start checked the first time its page shows.
    if (sequential && arm.blockValveOutputs < 0)
        arm.blockValveOutputs = 1;
    setSubTitle(QString::fromStdString(ArmTypeList::Text(arm.type)));
    m_dualPulse->setChecked(m_sheet.dualPulse);
    // Other arms' pages show the sheet-wide value but cannot change it.
    m_dualPulse->setEnabled(m_arm == 0);
    m_security->setChecked(m_sheet.transmitterSecurity);
    m_pump->setChecked(arm.productPump);
    // blockValveOutputs holds three states here: negative means not yet shown, and Store writes 1
    // or 0. A non-sequential arm shows the box unchecked and disabled, whatever value is stored.
    m_blockValves->setChecked(sequential && arm.blockValveOutputs > 0);
    m_blockValves->setEnabled(sequential);
    m_feedback->setChecked(sequential && arm.blockValveFeedback);
    m_feedback->setEnabled(sequential);
    m_reset->setChecked(arm.transactionReset);
    m_tray->setChecked(arm.ticketTray);
    m_highFlow->setChecked(arm.highFlow);
    m_remoteStart->setChecked(arm.remoteStart);
    m_remoteStop->setChecked(arm.remoteStop);
    m_permissive->setChecked(arm.permissive);
    m_permissive2->setChecked(arm.permissive2);
    m_loading = false;
    // Runs after every box is filled, so the security box's enabled state and its forced uncheck
    // follow the loaded dual pulse value.
    enableSecurity();
}

void CTV3ArmDetailDlg::Store()
{
    auto& arm = m_sheet.arms[std::size_t(m_arm)];
    // Only arm 0's page writes the sheet-wide options. Security is stored only together with dual
    // pulse: if security is checked while dual pulse is off, false is stored.
    if (m_arm == 0) {
        m_sheet.dualPulse = m_dualPulse->isChecked();
        m_sheet.transmitterSecurity = m_security->isChecked() && m_sheet.dualPulse;
    }
    arm.productPump = m_pump->isChecked();
    // For non-sequential arms both block valve fields are left untouched, so a negative "not yet
    // shown" value stays until a sequential type is chosen.
    if (ArmTypeList::IsSequential(arm.type)) {
        arm.blockValveOutputs = m_blockValves->isChecked() ? 1 : 0;
        arm.blockValveFeedback = m_feedback->isChecked();
    }
    arm.transactionReset = m_reset->isChecked();
    arm.ticketTray = m_tray->isChecked();
    arm.highFlow = m_highFlow->isChecked();
    arm.remoteStart = m_remoteStart->isChecked();
    arm.remoteStop = m_remoteStop->isChecked();
    arm.permissive = m_permissive->isChecked();
    arm.permissive2 = m_permissive2->isChecked();
}

// validatePage shows any message from the sheet's I/O check and keeps the person on this page.
std::string CTV3ArmDetailDlg::Check() { return m_sheet.CheckIo(); }

// On any page but arm 0's the box stays disabled and its check is left alone. On arm 0's page a
// disabled box is also unchecked, so Store then writes false for security.
void CTV3ArmDetailDlg::enableSecurity()
{
    m_security->setEnabled(m_arm == 0 && m_sheet.TransmitterSecurityAllowed());
    if (m_arm == 0 && !m_security->isEnabled())
        m_security->setChecked(false);
}
