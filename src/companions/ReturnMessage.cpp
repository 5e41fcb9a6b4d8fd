/*
 * Connects to the local socket whose path is in the environment variable and writes the message
 * and a newline. It allows two seconds each for connecting and for writing, then disconnects. The
 * result is whether the write finished in time.
 */
#include "ReturnMessage.h"

#include "retrieval/CompanionCommandLine.h"

#include <QLocalSocket>

bool SendReturnMessage(const char* message)
{
    const QByteArray path = qgetenv(velquist::CompanionCommandLine::kReturnSocketVariable);
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(QString::fromLocal8Bit(path));
    if (!socket.waitForConnected(2000))
        return false;
    socket.write(QByteArray(message) + "\n");
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return sent;
}
