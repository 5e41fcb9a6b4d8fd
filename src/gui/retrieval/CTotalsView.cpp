/*
 * Shows a controller's totals in three tree lists and prints them. The constructor builds the
 * lists from TotalsLists::Empty, so their columns and widths are fixed before any data arrives.
 * The first show schedules ReadTotals, which runs the TotalsReader inside a progress window. The
 * reader's listener calls refresh while it reads, and refresh rewrites every list and the status
 * line from the reader. m_reading greys Print and the print commands during a read; Render lays
 * the same lists out as pages through TotalsListing and ListingPrinter.
 */
#include "retrieval/CTotalsView.h"

#include "app/CProgressWnd.h"
#include "app/HelpWindow.h"
#include "app/PrintDialogs.h"
#include "document/CTarn3Doc.h"
#include "retrieval/TotalsListing.h"
#include "retrieval/TotalsReader.h"
#include "text/CharacterSet.h"
#include "views/ListingPrinter.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ctime>

namespace {

// Rows the product and recipe lists show without scrolling; the additive list is as tall as
// both.
constexpr int kVisibleRows = 10;

} // namespace

CTotalsView::CTotalsView(velquist::CTarn3Doc& doc, const AppServices& services, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_reader(std::make_unique<velquist::TotalsReader>(doc, services.ports))
{
    setProperty(HelpWindow::kContextProperty, kHelpContext);
    const velquist::TotalsLists empty = velquist::TotalsLists::Empty();
    m_products = makeList(empty.products);
    m_products->setObjectName("ProductList");
    m_recipes = makeList(empty.recipes);
    m_recipes->setObjectName("RecipeList");
    m_additives = makeList(empty.additives);
    m_additives->setObjectName("AdditiveList");

    // Rows are the font's height plus 4 pixels. For example, a 16-pixel font gives 20-pixel rows,
    // and with a 24-pixel header the lists are 24 + 10 * 20 + 6 = 230 pixels tall.
    const int rowHeight = QFontMetrics(m_products->font()).height() + 4;
    const int listHeight = m_products->header()->sizeHint().height() + kVisibleRows * rowHeight + 6;
    // Only the product and recipe lists get a fixed height. The additive list stretches in its own
    // column, next to the two stacked lists.
    for (QTreeWidget* list : {m_products, m_recipes})
        list->setFixedHeight(listHeight);

    m_status = new QLabel(this);
    m_status->setObjectName("StatusLine");
    m_status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_print = new QPushButton("&Print", this);
    m_close = new QPushButton("&Close", this);
    connect(m_print, &QPushButton::clicked, this, &CTotalsView::OnFilePrint);
    // Close shuts the enclosing frame, such as a sub-window, when there is one; otherwise it
    // closes this widget.
    connect(m_close, &QPushButton::clicked, this, [this] {
        if (QWidget* frame = parentWidget())
            frame->close();
        else
            close();
    });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Totals by product and arm:", this));
    left->addWidget(m_products);
    left->addWidget(new QLabel("Totals by recipe:", this));
    left->addWidget(m_recipes);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel("Additive totals:", this));
    right->addWidget(m_additives);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left);
    lists->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_print);
    bottom->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(bottom);

    // The listener is set only after every list and the status label exist, since refresh writes
    // to each of them.
    m_reader->SetListener([this] { refresh(); });
    setWindowTitle(QString::fromStdString(m_doc.Title()) + kTitleSuffix);
}

CTotalsView::~CTotalsView() = default;

QTreeWidget* CTotalsView::makeList(const velquist::TotalsList& list)
{
    auto* widget = new QTreeWidget(this);
    widget->setRootIsDecorated(false);
    widget->setUniformRowHeights(true);
    widget->setSelectionBehavior(QAbstractItemView::SelectRows);
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QStringList titles;
    for (const std::string& column : list.columns)
        titles << QString::fromStdString(column);
    widget->setHeaderLabels(titles);
    widget->header()->setStretchLastSection(false);
    widget->header()->setSectionsMovable(false);
    // Wide enough for "Arm 6 Total:", "Additive 24" and a name of 12 characters, and for a
    // total of ten digits and a decimal: at least the form's 70 and 72 pixels.
    const QFontMetrics fm(widget->font());
    const int first = std::max(70, fm.horizontalAdvance(QStringLiteral("Premium 93 Xx")) + 12);
    const int value = std::max(72, fm.horizontalAdvance(QStringLiteral("0000000000.0")) + 12);
    // The fixed width is the sum of the columns plus the always-on vertical scroll bar and both
    // frame edges, so nothing scrolls sideways. For example, three columns give 70 + 72 + 72 = 214
    // pixels plus the bar.
    int width = first;
    widget->setColumnWidth(0, first);
    // Value columns, from index 1 on, are right-aligned in the header; column 0 keeps the default
    // alignment.
    for (int c = 1; c < int(list.columns.size()); ++c) {
        widget->setColumnWidth(c, value);
        widget->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        width += value;
    }
    widget->setFixedWidth(width + widget->verticalScrollBar()->sizeHint().width() + 2 * widget->frameWidth());
    return widget;
}

void CTotalsView::fill(QTreeWidget* widget, const velquist::TotalsList& list)
{
    // Names are bytes in the controller's character set.
    auto text = [this](const std::string& cell) {
        return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(m_doc.CodePage(), cell));
    };
    // Rows are inserted at the top while an arm is read: rewrite every row.
    while (widget->topLevelItemCount() > int(list.rows.size()))
        delete widget->takeTopLevelItem(widget->topLevelItemCount() - 1);
    // Existing items are reused by index. Only missing ones are created, and their value columns
    // are right-aligned once, at creation.
    for (int r = 0; r < int(list.rows.size()); ++r) {
        QTreeWidgetItem* item = widget->topLevelItem(r);
        if (!item) {
            item = new QTreeWidgetItem(widget);
            for (int c = 1; c < int(list.columns.size()); ++c)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        const auto& cells = list.rows[std::size_t(r)];
        // Only as many cells as the row holds are written.
        for (int c = 0; c < int(cells.size()); ++c)
            item->setText(c, text(cells[std::size_t(c)]));
    }
}

void CTotalsView::refresh()
{
    const auto& lists = m_reader->Lists();
    fill(m_products, lists.products);
    fill(m_recipes, lists.recipes);
    fill(m_additives, lists.additives);
    m_status->setText(QString::fromStdString(m_reader->Status()));
}

void CTotalsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A later show, for example after the window is restored, does not start the read again.
    if (m_initialised)
        return;
    m_initialised = true;
    // The read starts once the window is on the screen.
    QTimer::singleShot(0, this, &CTotalsView::ReadTotals);
}

void CTotalsView::ReadTotals()
{
    // A call made while a read is running returns at once.
    if (m_reading)
        return;
    m_reading = true;
    // Command states are refreshed at the start and at the end of the read, so File Print and
    // Print Preview follow m_reading both ways.
    CommandStatesChanged();
    m_print->setEnabled(false);
    {
        // The progress window lives only in this block. It is gone before Print is enabled again
        // and the lists are refreshed.
        CProgressWnd progress(window(), QString::fromLatin1(velquist::TotalsReader::kProgressCaption), true);
        m_reader->Read(progress);
    }
    m_reading = false;
    m_print->setEnabled(true);
    // A final refresh shows the last answers and the final status, whenever the listener last ran.
    refresh();
    CommandStatesChanged();
}

bool CTotalsView::Render(QPagedPaintDevice& device)
{
    // The current local time is handed to the listing, together with the title.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const auto pages = velquist::TotalsListing::Pages(m_reader->Lists(), m_doc.Title(), local);
    // Each list keeps to its page: a long one gets a smaller font.
    return ListingPrinter::Render(device, pages, QString(), velquist::TotalsListing::RowsNeeded(pages));
}

// The selection flag is ignored; the whole listing is always rendered.
bool CTotalsView::PrintTo(QPrinter& printer, bool) { return Render(printer); }

void CTotalsView::OnFilePrint()
{
    PrintDialogs::Print(this, QString::fromStdString(m_doc.Title()) + kTitleSuffix, {},
                        [this](QPagedPaintDevice& device) { return Render(device); });
}

void CTotalsView::OnFilePrintPreview()
{
    PrintDialogs::Preview(this, [this](QPagedPaintDevice& device) { return Render(device); });
}

// Only the two print commands are handled, and only while no read runs; every other command is
// refused.
bool CTotalsView::CanRun(Command command) const
{
    switch (command) {
    case Command::FilePrint:
    case Command::FilePrintPreview: return !m_reading;
    default: return false;
    }
}

void CTotalsView::Run(Command command)
{
    // Run checks CanRun again, so a stale menu state cannot start a print during a read.
    if (!CanRun(command))
        return;
    if (command == Command::FilePrint)
        OnFilePrint();
    else if (command == Command::FilePrintPreview)
        OnFilePrintPreview();
}
