#pragma once

#include "wizard/CTV3Page.h"

class QLabel;
class QPrinter;
class QPushButton;
class QTreeWidget;

namespace velquist {
class CTarn3Doc;
}

// The last page: each arm's type, the digital I/O used, and which channel the hand-out gives
// to which function, which can be printed. Finish writes the configuration.
class CTV3ConfirmDlg : public CTV3Page {
    Q_OBJECT
public:
    CTV3ConfirmDlg(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, const velquist::CTarn3Doc* doc);

    void Load() override;
    void Store() override {}

    QLabel* armsLabel() const { return m_arms; }
    QTreeWidget* summary() const { return m_summary; }
    QPushButton* printButton() const { return m_print; }
    // The summary as a printable page: the arms, the totals and the hand-out table.
    QString SummaryHtml() const;
    void PrintTo(QPrinter& printer) const;

private:
    void print();

    const velquist::CTarn3Doc* m_doc;
    QLabel* m_arms;
    QLabel* m_totals;
    QTreeWidget* m_summary;
    QPushButton* m_print;
};
