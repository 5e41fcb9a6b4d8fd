#pragma once

#include <QDialog>

#include <optional>

// "Select Report": one button per report of the controller; the index is the button's place.
class CReportDestDlg : public QDialog {
    Q_OBJECT
public:
    explicit CReportDestDlg(QWidget* parent = nullptr);

    // The index 0..4 of the button pressed, nothing when the dialog was cancelled.
    std::optional<int> Index() const { return m_index; }
    // Runs the dialog.
    static std::optional<int> Choose(QWidget* parent);

private:
    std::optional<int> m_index;
};
