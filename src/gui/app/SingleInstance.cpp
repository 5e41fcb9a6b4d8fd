#include "app/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::ServerPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QString name = kName;
    // A separate settings folder (tests, the demo) is a separate program instance.
    const QByteArray config = qgetenv("VELQUIST_CONFIG_DIR");
    if (!config.isEmpty())
        name += "-" + QCryptographicHash::hash(config, QCryptographicHash::Sha1).toHex().left(12);
    return QDir(dir).filePath(name);
}

bool SingleInstance::Claim(const QStringList& arguments)
{
    const QString path = ServerPath();
    QLocalSocket socket;
    socket.connectToServer(path);
    if (socket.waitForConnected(500)) {
        QByteArray block;
        QDataStream out(&block, QIODevice::WriteOnly);
        out << arguments;
        socket.write(block);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        return false;
    }
    // Nobody answers: a socket file left by a crashed instance is stale.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path))
        return true; // cannot enforce a single instance; run anyway
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return true;
}

void SingleInstance::onConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            QDataStream in(socket);
            in.startTransaction();
            QStringList arguments;
            in >> arguments;
            if (in.commitTransaction())
                emit ArgumentsReceived(arguments);
        });
    }
}
