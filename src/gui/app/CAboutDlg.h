#pragma once

#include <QDialog>

class QLabel;

// The About box: program icon and title, revision, version, copyright and licence.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // "Revision 10.26", from the program revision with the classic "%5.2f" form.
    static QString RevisionText();
    // "Version 10.26 (Qt 6.4.2)"
    static QString VersionText();
    static QString CopyrightText();
    static QString LicenceText();
    QString revisionLabelText() const;

private:
    QLabel* m_revision = nullptr;
    QLabel* m_version = nullptr;
};
