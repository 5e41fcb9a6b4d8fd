/*
 * Builds the companion's window: the display lines, a keypad grid and, for the interactive
 * display, a combo box of arms. A timer, together with one poll as soon as the event loop runs,
 * asks the session for the display of Address(). Each key press sends that key the same way. A
 * reply replaces the shown lines, and a failure shows the session's last problem in the status
 * line. Closing the window sets m_ended, which stops all further requests. It then ends the
 * session, closes the port and sends the done message, once only.
 */
#include "CompanionWindow.h"

#include "ReturnMessage.h"
#include "retrieval/DisplayMessage.h"
#include "retrieval/RemoteDisplaySession.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using velquist::DisplayMessage;

namespace {

// The controller's texts are in its code page; the companions show the Western page.
QString fromDevice(const std::string& text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

} // namespace

CompanionWindow::CompanionWindow(velquist::RemoteDisplaySession& session,
                                 velquist::CompanionCommandLine::Parsed arguments, QWidget* parent)
    : QWidget(parent), m_session(session), m_arguments(std::move(arguments))
{
    setObjectName("CompanionWindow");
    // master marks the remote display's arguments.
    setWindowTitle(m_arguments.master ? QString("Remote Display - COM%1").arg(m_arguments.port)
                                      : QString("Interactive Display - COM%1").arg(m_arguments.port));
    auto* layout = new QVBoxLayout(this);
    if (!m_arguments.master) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel("&Arm:", this));
        m_arm = new QComboBox(this);
        m_arm->setObjectName("ArmChoice");
        // Entries are numbered from 1 and show the address with two digits, so address 5 as the
        // first arm reads "Arm 1 (address 05)". The item's data holds the address that Address()
        // sends.
        for (std::size_t i = 0; i < m_arguments.addresses.size(); ++i)
            m_arm->addItem(QString("Arm %1 (address %2)").arg(i + 1).arg(m_arguments.addresses[i], 2, 10, QChar('0')),
                           m_arguments.addresses[i]);
        // The label is the row's first item; as buddy of the combo box, its &A shortcut moves the
        // focus there.
        qobject_cast<QLabel*>(row->itemAt(0)->widget())->setBuddy(m_arm);
        row->addWidget(m_arm, 1);
        layout->addLayout(row);
        // Arrow keys pick the arm; the keypad keeps the keyboard.
        m_arm->setFocusPolicy(Qt::ClickFocus);
        // Changing the arm polls at once, so the new arm's display shows up without waiting for
        // the timer.
        connect(m_arm, &QComboBox::currentIndexChanged, this, &CompanionWindow::Poll);
    }
    layout->addWidget(createDisplay());
    layout->addWidget(createKeypad());
    m_status = new QLabel(this);
    m_status->setObjectName("Status");
    layout->addWidget(m_status);
    // The window itself takes the keyboard, since the keypad buttons never take focus;
    // keyPressEvent turns the keys into presses.
    setFocusPolicy(Qt::StrongFocus);

    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, &CompanionWindow::Poll);
    m_poll->start();
    // The first poll runs as soon as the event loop starts, not after the first kPollMs.
    QTimer::singleShot(0, this, &CompanionWindow::Poll);
}

QWidget* CompanionWindow::createDisplay()
{
    // Lines of the display before the first refresh: a four-line unit when the main program
    // said QUAD, else two (the controller's own answer then sets the count).
    const int lines = m_arguments.master && !m_arguments.quad ? 2 : DisplayMessage::kMaxLines;
    auto* panel = new QFrame(this);
    panel->setObjectName("Display");
    panel->setStyleSheet("#Display { background: #1d3b1d; border: 3px solid #555; border-radius: 4px; }");
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 8, 10, 8);
    column->setSpacing(2);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(16);
    font.setBold(true);
    // A fixed-width font, so each line is as wide as twenty characters at the least.
    const int width = QFontMetrics(font).horizontalAdvance(QString(20, 'W'));
    // Every label up to kMaxLines is made now, hidden or not, so showLines can show more lines
    // when a reply has them.
    for (int i = 0; i < DisplayMessage::kMaxLines; ++i) {
        auto* line = new QLabel(panel);
        line->setObjectName(QString("DisplayLine%1").arg(i + 1));
        line->setFont(font);
        line->setStyleSheet("color: #9cff7a;");
        line->setMinimumWidth(width);
        // Plain text, so characters from the controller are never read as markup.
        line->setTextFormat(Qt::PlainText);
        line->setVisible(i < lines);
        column->addWidget(line);
        m_lines.push_back(line);
    }
    return panel;
}

QWidget* CompanionWindow::createKeypad()
{
    auto* keypad = new QWidget(this);
    keypad->setObjectName("Keypad");
    auto* grid = new QGridLayout(keypad);
    // key, label, row, column
    const struct {
        const char* key;
        const char* label;
        int row, column;
    } keys[] = {
        {"7", "7", 0, 0},      {"8", "8", 0, 1}, {"9", "9", 0, 2},      {"F1", "F1", 0, 3},
        {"4", "4", 1, 0},      {"5", "5", 1, 1}, {"6", "6", 1, 2},      {"F2", "F2", 1, 3},
        {"1", "1", 2, 0},      {"2", "2", 2, 1}, {"3", "3", 2, 2},      {"F3", "F3", 2, 3},
        {"CL", "Clear", 3, 0}, {"0", "0", 3, 1}, {"EN", "Enter", 3, 2}, {"F4", "F4", 3, 3},
    };
    for (const auto& k : keys) {
        auto* button = new QPushButton(k.label, keypad);
        button->setObjectName(QString("Key") + k.key);
        // A click leaves the keyboard focus on the window.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(64, 44);
        const QString key = k.key;
        // The key is captured by value; the lambda runs long after the loop variable is gone.
        connect(button, &QPushButton::clicked, this, [this, key] { PressKey(key); });
        grid->addWidget(button, k.row, k.column);
    }
    return keypad;
}

int CompanionWindow::Address() const
{
    // Remote display: always the master address. Interactive: the address stored in the chosen
    // combo entry.
    if (m_arguments.master)
        return DisplayMessage::kMasterAddress;
    return m_arm ? m_arm->currentData().toInt() : m_arguments.addresses.front();
}

QStringList CompanionWindow::DisplayLines() const
{
    QStringList lines;
    // isHidden reflects setVisible(false) even before the window is shown, when isVisible would be
    // false for every line.
    for (QLabel* l : m_lines)
        if (!l->isHidden())
            lines << l->text();
    return lines;
}

QString CompanionWindow::StatusText() const { return m_status->text(); }

void CompanionWindow::showLines(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        m_lines[i]->setVisible(i < lines.size());
        m_lines[i]->setText(i < lines.size() ? fromDevice(lines[i]) : QString());
    }
    // Every good reply sets the status back to connected, clearing any problem shown before.
    m_status->setText(QString("Connected to COM%1").arg(m_arguments.port));
}

// The lines of the last good reply stay on the display; only the status changes.
void CompanionWindow::showProblem() { m_status->setText(QString::fromStdString(m_session.LastProblem())); }

void CompanionWindow::Poll()
{
    // After closing, timer ticks and arm changes that are still queued send nothing.
    if (m_ended)
        return;
    if (auto lines = m_session.Refresh(Address()))
        showLines(*lines);
    else
        showProblem();
}

void CompanionWindow::PressKey(const QString& key)
{
    if (m_ended)
        return;
    if (auto lines = m_session.Press(Address(), key.toStdString()))
        showLines(*lines);
    else
        showProblem();
}

void CompanionWindow::keyPressEvent(QKeyEvent* event)
{
    const int k = event->key();
    QString key;
    // Digits map to "0".."9", Return and Enter to EN, and Escape, Backspace and Delete to CL. F1
    // to F4 use Qt's consecutive codes, so Key_F3 gives "F" with 3 - 1 + 1 = 3, that is "F3".
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        key = QString(QChar('0' + (k - Qt::Key_0)));
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        key = "EN";
    else if (k == Qt::Key_Escape || k == Qt::Key_Backspace || k == Qt::Key_Delete)
        key = "CL";
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F4)
        key = QString("F%1").arg(k - Qt::Key_F1 + 1);
    // Keys with no keypad meaning go to QWidget's default handling.
    if (key.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    PressKey(key);
}

void CompanionWindow::closeEvent(QCloseEvent* event)
{
    // The guard makes a second close event repeat nothing.
    if (!m_ended) {
        m_ended = true;
        m_poll->stop();
        // The controller goes back to normal and the line is free before the main program
        // is told to take it.
        m_session.End(Address());
        m_session.Close();
        SendReturnMessage(m_arguments.master ? velquist::CompanionCommandLine::kRemoteDisplayDone
                                             : velquist::CompanionCommandLine::kInteractiveDisplayDone);
    }
    // Always accepted: the window closes even if ending the session failed.
    event->accept();
}
