#pragma once

#include "retrieval/CompanionCommandLine.h"

#include <QWidget>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QTimer;

namespace velquist {
class RemoteDisplaySession;
}

// The window of a companion display program: the controller's display lines over its keypad
// (digits, Enter, Clear, F1..F4), the keyboard's keys doing the same, and for the interactive
// display a choice of the arm. The display is asked for every kPollMs and after every key. On
// closing it ends the session, lets go of the port and tells the main program.
class CompanionWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPollMs = 500;

    CompanionWindow(velquist::RemoteDisplaySession& session, velquist::CompanionCommandLine::Parsed arguments,
                    QWidget* parent = nullptr);

    // The lines shown now.
    QStringList DisplayLines() const;
    QString StatusText() const;
    // The address the requests go to (00 for the remote display, else the chosen arm's).
    int Address() const;

    void PressKey(const QString& key);
    void Poll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createDisplay();
    QWidget* createKeypad();
    void showLines(const std::vector<std::string>& lines);
    void showProblem();

    velquist::RemoteDisplaySession& m_session;
    velquist::CompanionCommandLine::Parsed m_arguments;
    std::vector<QLabel*> m_lines;
    QComboBox* m_arm = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_poll = nullptr;
    bool m_ended = false;
};
