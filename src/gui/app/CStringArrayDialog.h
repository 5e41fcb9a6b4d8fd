#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// "Select an Entry from the List": picks one line of a list, for example the configuration
// a transfer goes to when several are open.
class CStringArrayDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Select an Entry from the List";

    explicit CStringArrayDialog(const QStringList& lines, QWidget* parent = nullptr);

    // Shows the dialog; the index of the chosen line, or -1.
    static int Choose(QWidget* parent, const QStringList& lines);
    // One configuration's line: "%-12.12s \t\t(Com%d,  Address %d)" with the title, the COM
    // number and the base address.
    static QString DocumentLine(const QString& title, int comNumber, int baseAddress);
    // The line as the list shows it: tabs expanded to the next multiple of eight columns.
    static QString ExpandTabs(const QString& line);

    // After OK: the index of the selected line, or -1 when none was selected or the dialog
    // was cancelled.
    int SelectedIndex() const { return m_selected; }

    QListWidget* list() const { return m_list; }

public slots:
    void accept() override;

private:
    QListWidget* m_list = nullptr;
    int m_selected = -1;
};
