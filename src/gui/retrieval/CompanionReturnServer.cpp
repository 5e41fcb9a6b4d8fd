#include "retrieval/CompanionReturnServer.h"

#include "retrieval/CompanionCommandLine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtDebug>

namespace {

// A line longer than any message is not one of ours.
constexpr qint64 kMaxLine = 64;

} // namespace

CompanionReturnServer::CompanionReturnServer(QObject* parent) : QObject(parent)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // One socket per main window of this process (tests make several).
    static int count = 0;
    const QString path = QDir(dir).filePath(
        QString("VelquistREZA_DisplayReturn-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count));
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path); // a socket file of an earlier process with our number
    if (!m_server->listen(path))
        qWarning() << "display return socket" << path << "not available:" << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &CompanionReturnServer::onConnection);
}

CompanionReturnServer::~CompanionReturnServer()
{
    m_server->close(); // removes the socket file
}

QString CompanionReturnServer::Path() const { return m_server->isListening() ? m_server->fullServerName() : QString(); }

void CompanionReturnServer::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
    }
}

void CompanionReturnServer::readLines(QLocalSocket* socket)
{
    using velquist::CompanionCommandLine;
    while (socket->canReadLine()) {
        const QString message = QString::fromLatin1(socket->readLine(kMaxLine + 1)).trimmed();
        // Told from the event loop, not from inside the socket's signal: what follows shows
        // message boxes, whose own event loop may delete the socket meanwhile.
        if (message == CompanionCommandLine::kRemoteDisplayDone ||
            message == CompanionCommandLine::kInteractiveDisplayDone)
            QMetaObject::invokeMethod(
                this, [this, message] { emit CompanionFinished(message); }, Qt::QueuedConnection);
        else
            qWarning() << "display return socket: ignored" << message.left(int(kMaxLine));
    }
    if (socket->bytesAvailable() > kMaxLine) {
        qWarning() << "display return socket: ignored a line without an end";
        socket->abort();
    }
}
