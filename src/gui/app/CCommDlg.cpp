/*
 * Edits one port's baud rate and data/parity on the caller's Dcb through CommDlgModel. The
 * constructor reads a model from the Dcb to preselect both lists. accept builds the model again
 * from the Dcb, puts in the two list indexes and applies it to the Dcb. Cancel leaves the Dcb
 * untouched.
 */
#include "app/CCommDlg.h"

#include "comm/CommDlgModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

using velquist::CommDlgModel;

CCommDlg::CCommDlg(const QString& portName, velquist::Dcb& dcb, QWidget* parent) : QDialog(parent), m_dcb(dcb)
{
    setWindowTitle(QString::fromStdString(CommDlgModel::Title(portName.toStdString())));
    const CommDlgModel model(dcb);

    m_baud = new QComboBox(this);
    for (const char* name : CommDlgModel::BaudNames())
        m_baud->addItem(QString::fromLatin1(name));
    m_baud->setCurrentIndex(model.baudSelection);
    // The minimum width is the width of that data/parity text in the list's font plus 48 pixels.
    m_baud->setMinimumWidth(m_baud->fontMetrics().horizontalAdvance("8 Bits None (2 stop bits)") + 48);

    m_dataParity = new QComboBox(this);
    for (const auto& entry : CommDlgModel::DataParityEntries())
        m_dataParity->addItem(QString::fromLatin1(entry.text));
    m_dataParity->setCurrentIndex(model.dataParitySelection);

    auto* form = new QFormLayout;
    form->addRow("Baud Rate", m_baud);
    form->addRow("Data/Parity", m_dataParity);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CCommDlg::accept()
{
    // Only the two selections come from the lists; everything else in the model comes from the Dcb
    // as it stands. Apply then writes the model into the caller's Dcb.
    CommDlgModel model(m_dcb);
    model.baudSelection = m_baud->currentIndex();
    model.dataParitySelection = m_dataParity->currentIndex();
    model.Apply(m_dcb);
    QDialog::accept();
}
