#include "app/HelpWindow.h"

#include <QApplication>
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

HelpWindow* HelpWindow::Current() { return g_window; }

QString HelpWindow::AnchorFor(int context)
{
    if (context == 100 || context == 105 || context == 1140)
        return "ctx-" + QString::number(context);
    if (context == kIndexContext)
        return "index";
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
    // Help asked for from a modal dialog belongs to that dialog: a window of the modal
    // dialog is usable over it, any other window would wait behind it until it closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != g_window.data())
        parent = modal;
    if (!g_window)
        g_window = new HelpWindow(parent);
    else if (g_window->parentWidget() != parent)
        g_window->setParent(parent, g_window->windowFlags());
    g_window->show();
    g_window->raise();
    g_window->showAnchor(AnchorFor(context));
}
