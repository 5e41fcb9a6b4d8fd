#include "app/SignalCloser.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int SignalCloser::s_fds[2] = {-1, -1};

SignalCloser::SignalCloser(QObject* parent, std::function<void()> requestClose)
    : QObject(parent), m_requestClose(std::move(requestClose))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_fds) != 0)
        return;
    m_notifier = new QSocketNotifier(s_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char c;
        (void)::read(s_fds[1], &c, 1);
        m_requestClose();
    });
    struct sigaction sa {};
    sa.sa_handler = &SignalCloser::onSignal;
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

SignalCloser::~SignalCloser()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    ::close(s_fds[0]);
    ::close(s_fds[1]);
    s_fds[0] = s_fds[1] = -1;
}

void SignalCloser::onSignal(int)
{
    char c = 1;
    (void)!::write(s_fds[0], &c, 1);
}
