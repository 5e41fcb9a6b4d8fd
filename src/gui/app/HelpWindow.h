#pragma once

#include <QDialog>

class QTextBrowser;

// The program's own help, one page with a topic per context number. F1 walks from the focus
// widget up to the first one that carries a "helpContext" property and opens its topic; without
// one it opens the contents.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kContextProperty = "helpContext";
    // The help index: the topics by keyword, A to Z.
    static constexpr int kIndexContext = -1;

    // Shows the topic of a context number (0: the contents) in the program's help window.
    static void ShowContext(QWidget* parent, int context);
    // The help window while it is open, else null.
    static HelpWindow* Current();
    // The context number of a widget or its nearest parent that has one, else 0.
    static int ContextOf(const QWidget* widget);
    // The anchor of a context number's topic.
    static QString AnchorFor(int context);

    QString currentAnchor() const { return m_anchor; }

private:
    explicit HelpWindow(QWidget* parent);
    void showAnchor(const QString& anchor);

    QTextBrowser* m_browser;
    QString m_anchor;
};
