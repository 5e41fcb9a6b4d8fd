#pragma once

#include <QListWidget>

namespace velquist {
class CParam;
class CTarn3Doc;
class DownloadErrorLog;
} // namespace velquist

// The download error log window: one line per program code a transfer could not read, in
// the order they failed, for one configuration at a time. It follows the log (which it does
// not own) as entries come and the log is cleared; each line keeps its program code. Closing
// the window empties the log.
class CErrorLogView : public QListWidget {
    Q_OBJECT
public:
    static constexpr const char* kTitlePrefix = "Download Error Log - ";
    // The item role that holds the line's program code (a const CParam* as quintptr).
    static constexpr int kParamRole = Qt::UserRole;

    explicit CErrorLogView(velquist::DownloadErrorLog& log, QWidget* parent = nullptr);
    ~CErrorLogView() override;

    // The program code of a line, or null.
    const velquist::CParam* ParamAt(int row) const;

signals:
    // A line was double-clicked or entered: the code to go to.
    void entryActivated(const velquist::CParam* param);

private:
    void refresh();
    void retitle();

    velquist::DownloadErrorLog& m_log;
    const velquist::CTarn3Doc* m_doc = nullptr;
    int m_observer = 0;
};
