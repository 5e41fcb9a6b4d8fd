/*
 * Shows lines in a fixed-pitch, single-selection list and reports which one was accepted. The
 * constructor expands tabs, selects the first row and sizes the list to its widest line.
 * Activating an item and the OK button both run accept, which records the selected row before
 * closing. Choose wraps the whole exchange, and DocumentLine builds the lines it is usually given.
 */
#include "app/CStringArrayDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTabWidth = 8;
constexpr int kTitleWidth = 12;

} // namespace

CStringArrayDialog::CStringArrayDialog(const QStringList& lines, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kWindowTitle);

    m_list = new QListWidget(this);
    // Fixed pitch, so that the columns of the lines line up.
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const QString& line : lines)
        m_list->addItem(ExpandTabs(line));
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);

    const QFontMetrics metrics(m_list->font());
    // The list is at least as wide as 40 'M's even for short lines. 40 pixels are added to the
    // widest line, and the result is capped at 900.
    int widest = metrics.horizontalAdvance(QString(40, 'M'));
    for (int i = 0; i < m_list->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_list->item(i)->text()));
    m_list->setMinimumWidth(std::min(widest + 40, 900));
    m_list->setMinimumHeight(metrics.height() * 8);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

int CStringArrayDialog::Choose(QWidget* parent, const QStringList& lines)
{
    CStringArrayDialog dlg(lines, parent);
    // Cancel, Escape or the title bar give -1, whatever row is selected.
    return dlg.exec() == QDialog::Accepted ? dlg.SelectedIndex() : -1;
}

// For example, the title "North bay 1A long" with COM 3 and address 12 gives "North bay 1A"
// followed by " \t\t(Com3,  Address 12)". The tabs are expanded only when the dialog lists the
// line.
QString CStringArrayDialog::DocumentLine(const QString& title, int comNumber, int baseAddress)
{
    // "%-12.12s", counted in characters rather than bytes so a title is never cut inside one.
    const QString field = title.left(kTitleWidth).leftJustified(kTitleWidth, ' ');
    // One pass, so that a "%" in the title is never taken for a place holder.
    return QString("%1 \t\t(Com%2,  Address %3)").arg(field, QString::number(comNumber), QString::number(baseAddress));
}

QString CStringArrayDialog::ExpandTabs(const QString& line)
{
    QString out;
    for (QChar c : line) {
        if (c == '\t')
            out += QString(kTabWidth - out.size() % kTabWidth, ' ');
        else
            out += c;
    }
    return out;
}

void CStringArrayDialog::accept()
{
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    // With nothing selected, OK still closes the dialog and reports -1.
    m_selected = selected.isEmpty() ? -1 : m_list->row(selected.first());
    QDialog::accept();
}
