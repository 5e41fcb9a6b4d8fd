#include "app/QtProgramStarter.h"

#include "retrieval/CompanionCommandLine.h"

#include <QProcess>
#include <QProcessEnvironment>

bool QtProgramStarter::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& a : arguments)
        list << QString::fromStdString(a);
    QProcess process;
    process.setProgram(QString::fromStdString(program.string()));
    process.setArguments(list);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(velquist::CompanionCommandLine::kReturnSocketVariable, m_returnSocket);
    process.setProcessEnvironment(environment);
    return process.startDetached();
}
