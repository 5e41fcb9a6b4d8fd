#pragma once

#include "app/AppServices.h"
#include "app/CommandTarget.h"
#include "terminal/EmulatorHost.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace velquist {
class CTarn3Doc;
class CommandInterpreter;
class TerminalSession;
} // namespace velquist

class CFindDialog;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QPlainTextEdit;

// The terminal emulator window of a configuration: the command line, the transcript in the
// fixed-pitch font and the arm list, with the controller's command set in its Commands menu
// (each entry's prompt in the status bar), EQ on F4, and what technicians expect besides:
// Up and Down recall the last lines typed (kept in the settings file), the transcript can be
// saved as text and searched (Ctrl+F), and a time stamp column can be shown.
class CEmulatorView : public QWidget, public CommandTarget, private velquist::EmulatorHost {
    Q_OBJECT
public:
    static constexpr int kHistoryLength = 50;
    static constexpr const char* kTitlePrefix = "Terminal Emulator - ";

    CEmulatorView(velquist::CTarn3Doc& doc, const AppServices& services, QWidget* parent = nullptr);
    ~CEmulatorView() override;

    // The terminal's process-wide state: the log, the macro depth and the macro progress window.
    static velquist::TerminalSession& Session();

    velquist::CommandInterpreter& Terminal() { return *m_terminal; }
    QLineEdit* commandLine() const { return m_commandLine; }
    QPlainTextEdit* transcript() const { return m_transcriptEdit; }
    QComboBox* armList() const { return m_armList; }
    QMenuBar* menuBar() const { return m_menuBar; }
    const QStringList& History() const { return m_history; }
    void SetTimeStamps(bool on);

    // Edit Cut, Copy and Paste act on the focused control: the command line, or (Copy) the
    // transcript.
    bool CanRun(Command command) const override;
    void Run(Command command) override;
    bool AllowsNewWindow() const override { return false; }
    void SaveTranscript();
    void ShowFind();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // EmulatorHost
    std::unique_ptr<velquist::Progress> CreateProgress() override;
    void PostNextLine() override;
    void CloseEmulator() override;
    void Prompt(std::string_view text) override;
    void LineAdded(const std::string& line) override;
    void TranscriptCleared() override;

    void buildMenus();
    void onCommandEdited(const QString& text);
    void onDeviceCommand(int id);
    void afterCommand();
    void refreshTranscript();
    void remember(const QString& line);
    void recall(int step);
    void find(int request, CFindDialog* dialog);

    velquist::CTarn3Doc& m_doc;
    AppServices m_services;
    std::unique_ptr<velquist::CommandInterpreter> m_terminal;
    QMenuBar* m_menuBar = nullptr;
    QLineEdit* m_commandLine = nullptr;
    QPlainTextEdit* m_transcriptEdit = nullptr;
    QComboBox* m_armList = nullptr;
    CFindDialog* m_findDialog = nullptr;
    QStringList m_history; // newest first
    int m_recall = -1;
    bool m_timeStamps = false;
    QList<QDateTime> m_lineTimes; // one per transcript line, for the time stamp column
    bool m_settingText = false;
};
