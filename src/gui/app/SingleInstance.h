#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;

// One running program per user and settings folder. The first instance listens on a local
// socket named "VelquistREZA_InitialInstance" (in the user's runtime folder); a second start
// hands its command line to the first, which comes to the front, and then exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kName = "VelquistREZA_InitialInstance";

    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path for this user and settings folder.
    static QString ServerPath();
    // True when this is the first instance (it now listens); false after the arguments were
    // handed to the running one.
    bool Claim(const QStringList& arguments);

signals:
    // A second start's command line (its arguments after the program name).
    void ArgumentsReceived(const QStringList& arguments);

private:
    void onConnection();

    QLocalServer* m_server = nullptr;
};
