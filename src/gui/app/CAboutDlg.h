#pragma once

#include <QDialog>

class QLabel;

// The About box: program title, revision and notice.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Revision 10.26", from the program revision with the classic "%5.2f" form.
    static QString RevisionText();
    QString revisionLabelText() const;

private:
    QLabel* m_revision = nullptr;
};
