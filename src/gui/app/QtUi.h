#pragma once

#include "ui/Ui.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>

class QStatusBar;
class QWidget;

// The interaction seam in the window: message boxes, file choosers, the wait cursor, the
// status bar and starting other programs, so core algorithms reach the person through Qt.
class QtUi : public velquist::Ui {
public:
    using StatusSink = std::function<void(const QString&)>;

    // `parent` owns the dialogs when no other window of the program is active.
    explicit QtUi(QWidget* parent = nullptr, QStatusBar* statusBar = nullptr);
    QtUi(QWidget* parent, StatusSink statusSink);
    ~QtUi() override;

    velquist::MsgResult MessageBox(std::string_view text, velquist::MsgButtons buttons = velquist::MsgButtons::Ok,
                                   velquist::MsgIcon icon = velquist::MsgIcon::None,
                                   std::string_view caption = {}) override;
    std::optional<std::filesystem::path> ChooseOpenFile(std::string_view title, std::string_view defaultName,
                                                        std::string_view filter) override;
    std::optional<std::filesystem::path> ChooseSaveFile(std::string_view title, std::string_view defaultName,
                                                        std::string_view filter) override;
    std::optional<std::size_t> ChooseFromList(std::string_view title, const std::vector<std::string>& lines) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;
    void SetStatusText(std::string_view text) override;
    bool OpenWithDefaultProgram(const std::filesystem::path& file) override;
    // Starts the program named first on the line with the rest as its arguments (split as
    // QProcess::splitCommand does, never handed to a shell) and waits, keeping the windows
    // painted. Returns the exit code, or -1 when it could not start or crashed.
    int RunCommand(std::string_view commandLine) override;

    static QMessageBox::StandardButtons ButtonsFor(velquist::MsgButtons buttons);
    static velquist::MsgResult ResultFor(int pressed, velquist::MsgButtons buttons);
    static QMessageBox::Icon IconFor(velquist::MsgIcon icon);
    // "Description (*.EXT)" also matches lower-case names, since names on disk are
    // case-sensitive here.
    static QString FileFilter(std::string_view filter);
    // Core texts are UTF-8; bytes that are not (an old file's name) are read as Latin-1.
    static QString FromCoreText(std::string_view text);

private:
    QWidget* dialogParent() const;
    std::optional<std::filesystem::path> chooseFile(bool save, std::string_view title, std::string_view defaultName,
                                                    std::string_view filter);

    QPointer<QWidget> m_parent;
    QPointer<QStatusBar> m_statusBar;
    StatusSink m_statusSink;
    int m_waitDepth = 0;
};
