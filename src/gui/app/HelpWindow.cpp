#include "app/HelpWindow.h"

#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
QPointer<HelpWindow> g_window;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), m_browser(new QTextBrowser(this))
{
    setWindowTitle("Velquist Help");
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setSource(QUrl("qrc:/help/help.html"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    resize(640, 520);
}

QString HelpWindow::AnchorFor(int context)
{
    if (context == 100 || context == 105 || context == 1140)
        return "ctx-" + QString::number(context);
    // The edit dialog's contexts: directory type x 1000 + code + 10000.
    if (context >= 10000 && context < 20000)
        return "ctx-edit";
    return "contents";
}

int HelpWindow::ContextOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant v = widget->property(kContextProperty);
        if (v.isValid())
            return v.toInt();
    }
    return 0;
}

void HelpWindow::showAnchor(const QString& anchor)
{
    m_anchor = anchor;
    m_browser->scrollToAnchor(anchor);
}

void HelpWindow::ShowContext(QWidget* parent, int context)
{
    if (!g_window)
        g_window = new HelpWindow(parent);
    g_window->show();
    g_window->raise();
    g_window->showAnchor(AnchorFor(context));
}
