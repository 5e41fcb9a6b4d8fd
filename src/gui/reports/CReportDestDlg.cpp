/*
 * Builds a dialog with one push button for each of the first kCount entries of
 * ReportSelection::Reports(). Pressing a button records its index and accepts the dialog; Cancel
 * rejects it. Choose runs the dialog modally and returns the index, or nothing on cancel.
 */
#include "reports/CReportDestDlg.h"

#include "reports/ReportSelection.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

CReportDestDlg::CReportDestDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(velquist::ReportSelection::kTitle);
    auto* layout = new QVBoxLayout(this);
    const auto& reports = velquist::ReportSelection::Reports();
    for (int i = 0; i < velquist::ReportSelection::kCount; ++i) {
        const auto text = reports[std::size_t(i)].text;
        auto* button = new QPushButton(QString::fromUtf8(text.data(), qsizetype(text.size())), this);
        // With autoDefault off, Enter does not press whichever report button has focus.
        button->setAutoDefault(false);
        // i is captured by value, so each button keeps its own index.
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_index = i;
            accept();
        });
        layout->addWidget(button);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<int> CReportDestDlg::Choose(QWidget* parent)
{
    CReportDestDlg dlg(parent);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.Index();
}
