#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The local socket on which a companion display program says that it has finished
// ("RemoteDisplayDone" or "MMIDone", one line). It is the user's own (a socket in the user's
// runtime folder, named after this process, reachable by the user only); anything else that
// arrives is ignored and logged.
class CompanionReturnServer : public QObject {
    Q_OBJECT
public:
    explicit CompanionReturnServer(QObject* parent = nullptr);
    ~CompanionReturnServer() override;

    // The socket's path, for the companions' environment; empty when it could not listen.
    QString Path() const;

signals:
    // A companion has finished: the message it sent.
    void CompanionFinished(const QString& message);

private:
    void onConnection();
    void readLines(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
