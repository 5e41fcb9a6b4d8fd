#pragma once

#include "platform/ProgramStarter.h"

#include <QString>

// Starts a companion program with Qt, detached from the window, with the arguments as a list
// (no shell). The companion finds the main program's return socket in its environment.
class QtProgramStarter : public velquist::ProgramStarter {
public:
    explicit QtProgramStarter(QString returnSocket) : m_returnSocket(std::move(returnSocket)) {}

    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;

private:
    QString m_returnSocket;
};
