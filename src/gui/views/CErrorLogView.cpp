#include "views/CErrorLogView.h"

#include "document/CTarn3Doc.h"
#include "retrieval/DownloadErrorLog.h"
#include "text/CharacterSet.h"

CErrorLogView::CErrorLogView(velquist::DownloadErrorLog& log, QWidget* parent) : QListWidget(parent), m_log(log)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit entryActivated(ParamAt(row(item))); });
    m_observer = m_log.AddObserver([this] { refresh(); });
    refresh();
    resize(640, 240);
}

CErrorLogView::~CErrorLogView()
{
    m_log.RemoveObserver(m_observer);
    // The lines live as long as their window: the next read opens a fresh, empty one.
    m_log.Clear();
}

const velquist::CParam* CErrorLogView::ParamAt(int row) const
{
    const QListWidgetItem* it = item(row);
    return it ? reinterpret_cast<const velquist::CParam*>(it->data(kParamRole).value<quintptr>()) : nullptr;
}

// Appends what the log gained since the last change; after a clear, or when the log moved to
// another document, starts over.
void CErrorLogView::refresh()
{
    const auto& entries = m_log.Entries();
    if (m_log.Document() != m_doc || std::size_t(count()) > entries.size()) {
        clear();
        m_doc = m_log.Document();
        retitle();
    }
    for (std::size_t i = std::size_t(count()); i < entries.size(); ++i) {
        // The texts quote definition names and device messages, in the Latin-1 page.
        const std::string text = velquist::CharacterSet::DecodeToUtf8(0, entries[i].text);
        auto* line = new QListWidgetItem(QString::fromStdString(text), this);
        line->setData(kParamRole, QVariant::fromValue(reinterpret_cast<quintptr>(entries[i].param)));
    }
    if (count() > 0)
        scrollToBottom();
}

void CErrorLogView::retitle()
{
    const QString title = m_doc ? QString::fromStdString(m_doc->Title()) : QString();
    setWindowTitle(kTitlePrefix + title);
}
