#pragma once

#include <QWidget>

// The start-up window over the main frame: title, notice and "Revision 10.26"; it closes
// itself after 3000 ms.
class CSplashWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShowMs = 3000;

    explicit CSplashWnd(QWidget* frame);
    static void ShowOver(QWidget* frame);

protected:
    void paintEvent(QPaintEvent*) override;
};
