#pragma once

#include <QObject>

class QSocketNotifier;
class QWidget;

// Turns SIGINT and SIGTERM into a normal close of the main window, so that the program ends
// as if the person had closed it (settings saved, ports released).
class SignalCloser : public QObject {
    Q_OBJECT
public:
    explicit SignalCloser(QWidget* window);
    ~SignalCloser() override;

private:
    static void onSignal(int);
    static int s_fds[2];

    QWidget* m_window;
    QSocketNotifier* m_notifier = nullptr;
};
