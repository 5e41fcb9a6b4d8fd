#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// The set's options: its name and whether its lines start disabled after a download.
class CEquationOptionsDlg : public QDialog {
    Q_OBJECT
public:
    CEquationOptionsDlg(const QString& name, bool disableAll, QWidget* parent = nullptr);

    QString Name() const;
    bool DisableAll() const;

private:
    QLineEdit* m_name = nullptr;
    QCheckBox* m_disableAll = nullptr;
};
