#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGINT and SIGTERM into a close request to the main window, so that the program ends
// as if the person had closed it (save question, settings saved, ports released), also in the
// middle of a transfer.
class SignalCloser : public QObject {
    Q_OBJECT
public:
    SignalCloser(QObject* parent, std::function<void()> requestClose);
    ~SignalCloser() override;

private:
    static void onSignal(int);
    static int s_fds[2];

    std::function<void()> m_requestClose;
    QSocketNotifier* m_notifier = nullptr;
};
