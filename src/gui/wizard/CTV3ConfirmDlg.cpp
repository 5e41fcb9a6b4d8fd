/*
 * Builds the wizard's last page, which sums up the answers without changing the sheet. It shows
 * each arm's type, the digital I/O totals and a table of channels built from a ChannelHandOut of
 * the sheet. Load rebuilds all three from the sheet each time the page is shown. SummaryHtml reads
 * them back from the labels and the tree, so a printout matches what the page shows. print asks
 * for a printer in a dialog, and PrintTo renders the HTML through a QTextDocument.
 */
#include "wizard/CTV3ConfirmDlg.h"

#include "wizard/ArmTypeList.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ChannelHandOut.h"
#include "wizard/HandOutSummary.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

using velquist::ArmTypeList;
using velquist::CTV3PropertySheet;

// m_doc is only passed on to HandOutSummary::Lines when the table is built.
CTV3ConfirmDlg::CTV3ConfirmDlg(CTV3PropertySheet& sheet, velquist::Ui& ui, const velquist::CTarn3Doc* doc)
    : CTV3Page(sheet, ui), m_doc(doc)
{
    setTitle("New Tarnvale III Wizard Confirmation");
    setSubTitle("The arms and the I/O channels they are given. Back changes any answer.");
    m_arms = new QLabel;
    m_totals = new QLabel;
    m_summary = new QTreeWidget;
    m_summary->setHeaderLabels({"Channel", "Function", "Arm / Meter"});
    m_summary->setRootIsDecorated(false);
    // The table is for display only; rows cannot be selected.
    m_summary->setSelectionMode(QAbstractItemView::NoSelection);
    m_summary->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_print = new QPushButton("&Print Summary...");
    auto* finish = new QLabel("Click Finish to initialize and display the new Tarnvale III data file ");

    auto* top = new QHBoxLayout;
    top->addWidget(m_arms, 1);
    top->addWidget(m_totals, 0, Qt::AlignTop);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(finish, 1);
    bottom->addWidget(m_print);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel("I/O channels handed out:"));
    layout->addWidget(m_summary, 1);
    layout->addLayout(bottom);

    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
}

void CTV3ConfirmDlg::Load()
{
    QStringList arms;
    for (int a = 0; a < CTV3PropertySheet::kArms; ++a) {
        // An arm the sheet does not count as configured is listed as not used, whatever type its
        // slot still holds.
        const int type = m_sheet.ArmConfigured(a) ? m_sheet.arms[std::size_t(a)].type : ArmTypeList::kNotUsed;
        arms << QString::asprintf("Arm %d: %s", a + 1, ArmTypeList::Text(type).c_str());
    }
    m_arms->setText(arms.join('\n'));
    m_totals->setText(InputsUsedText() + "\n" + OutputsUsedText());
    // Clearing first stops rows from piling up when the page is shown again after Back.
    m_summary->clear();
    // The hand-out is recomputed from the sheet on every Load, so it reflects answers changed on
    // earlier pages.
    for (const auto& line : velquist::HandOutSummary::Lines(velquist::ChannelHandOut(m_sheet), m_doc))
        new QTreeWidgetItem(m_summary, {QString::fromStdString(line.channel), QString::fromStdString(line.function),
                                        QString::fromStdString(line.where)});
}

QString CTV3ConfirmDlg::SummaryHtml() const
{
    // The labels hold plain text with one line per arm or total, so their text is HTML-escaped and
    // each newline becomes a <br>.
    QString html = "<h3>New Tarnvale III: I/O configuration</h3><p>" +
                   m_arms->text().toHtmlEscaped().replace('\n', "<br>") + "</p><p>" +
                   m_totals->text().toHtmlEscaped().replace('\n', "<br>") +
                   "</p><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                   "<tr><th align=\"left\">Channel</th><th align=\"left\">Function</th>"
                   "<th align=\"left\">Arm / Meter</th></tr>";
    for (int i = 0; i < m_summary->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_summary->topLevelItem(i);
        html += "<tr>";
        // Three cells per row, matching the three header columns of the tree.
        for (int c = 0; c < 3; ++c)
            html += "<td>" + item->text(c).toHtmlEscaped() + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

void CTV3ConfirmDlg::PrintTo(QPrinter& printer) const
{
    QTextDocument document;
    document.setHtml(SummaryHtml());
    document.print(&printer);
}

void CTV3ConfirmDlg::print()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle("Print I/O Summary");
    // Printing happens only when the dialog is accepted; Cancel prints nothing.
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(printer);
}
