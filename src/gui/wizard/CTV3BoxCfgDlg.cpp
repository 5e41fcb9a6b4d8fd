/*
 * Builds the wizard's welcome page, where the PC serial port of the controller and the fitted
 * boards are chosen. It moves those answers between its controls and the property sheet. Load and
 * Store mirror each other, except that Load clamps the port into the listed range and Store folds
 * the two additive-board boxes into a count.
 */
#include "wizard/CTV3BoxCfgDlg.h"

#include "wizard/CTV3PropertySheet.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using velquist::CTV3PropertySheet;

CTV3BoxCfgDlg::CTV3BoxCfgDlg(CTV3PropertySheet& sheet, velquist::Ui& ui) : CTV3Page(sheet, ui)
{
    setTitle("Welcome to the New Tarnvale REZA Wizard");
    auto* welcome = new QLabel(
        "This wizard guides you through the I/O configuration of a new Tarnvale III: its boards, the type of "
        "each load arm, the options of each arm and meter, the additive injectors, the pulse outputs and the "
        "shared I/O. It hands out the I/O channels and writes them into the new data file.\n\n"
        "If the I/O configuration is already known (it will be read from the controller, for example), you may "
        "press Cancel now.");
    welcome->setWordWrap(true);
    auto* portLabel = new QLabel("This Tarnvale III is attached to which serial port on the PC?");
    m_ports = new QListWidget;
    // Ports are listed from 1 to kPorts, so a port's row index is its number minus one.
    for (int n = 1; n <= CTV3PropertySheet::kPorts; ++n)
        m_ports->addItem(QString::asprintf("Com %d", n));
    // The height fits five rows plus the frame above and below; a longer list scrolls.
    m_ports->setMaximumHeight(m_ports->sizeHintForRow(0) * 5 + 2 * m_ports->frameWidth());
    portLabel->setBuddy(m_ports);

    auto* options = new QGroupBox("Select Hardware Options Included:");
    m_extended = new QCheckBox("&Extended I/O Board");
    m_secondDisplay = new QCheckBox("2nd &Display");
    m_boards[0] = new QCheckBox("&Additive Interface Board #1");
    m_boards[1] = new QCheckBox("Additive &Interface Board #2");
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {m_extended, m_secondDisplay, m_boards[0], m_boards[1]})
        optionsLayout->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(welcome);
    layout->addSpacing(8);
    layout->addWidget(portLabel);
    layout->addWidget(m_ports);
    layout->addWidget(options);
    layout->addStretch();
}

void CTV3BoxCfgDlg::Load()
{
    // A port outside 1..kPorts is clamped, so for example 0 selects row 0, "Com 1".
    m_ports->setCurrentRow(std::clamp(m_sheet.port, 1, CTV3PropertySheet::kPorts) - 1);
    m_extended->setChecked(m_sheet.extendedBoard);
    m_secondDisplay->setChecked(m_sheet.secondDisplay);
    // The count 0 to 2 becomes two boxes: 1 checks only the first, 2 checks both.
    m_boards[0]->setChecked(m_sheet.additiveBoards >= 1);
    m_boards[1]->setChecked(m_sheet.additiveBoards >= 2);
}

void CTV3BoxCfgDlg::Store()
{
    // If no row is current, currentRow() returns -1 and port becomes 0.
    m_sheet.port = m_ports->currentRow() + 1;
    m_sheet.extendedBoard = m_extended->isChecked();
    m_sheet.secondDisplay = m_secondDisplay->isChecked();
    // Only the number of checked boxes is kept. Checking board #2 alone stores 1, which Load later
    // shows as board #1 checked.
    m_sheet.additiveBoards = (m_boards[0]->isChecked() ? 1 : 0) + (m_boards[1]->isChecked() ? 1 : 0);
}
