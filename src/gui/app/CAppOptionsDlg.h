#pragma once

#include "platform/ProfileFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// "Velquist General Options": how the parameter list shows and prints program codes. Reads
// its values from the settings file when it is made and writes them all back on OK.
class CAppOptionsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "Velquist General Options";
    static constexpr int kHelpContext = 1140;

    // The values the dialog edits, as the settings file holds them.
    struct Values {
        int showSecurityLevel = 0; // ParamView/ShowSecLvl
        int showUnused = 0; // ParamView/ShowUnused
        int suppressUnused = 0; // ParamPrint/SuppressUnused
        int printSecurityLevel = 0; // ParamPrint/ShowSecLvl
        int printFilter = 0; // ParamPrint/SuppressBelowLvl: index into PrintFilterTexts()
        int mruFileCount = 5; // General/MRUFileCount, kept as it is
    };

    explicit CAppOptionsDlg(velquist::ProfileFile settings, QWidget* parent = nullptr);

    static Values Read(const velquist::ProfileFile& settings);
    // Writes all six values; false when the file could not be written.
    static bool Write(const velquist::ProfileFile& settings, const Values& values);
    // "Print All", "Level 2 and above" .. "Level 4 and above", "Level 5".
    static QStringList PrintFilterTexts();

    // The values as the controls hold them.
    Values CurrentValues() const;

    QCheckBox* showSecurityLevelBox() const { return m_showSecurityLevel; }
    QCheckBox* showUnusedBox() const { return m_showUnused; }
    QCheckBox* suppressUnusedBox() const { return m_suppressUnused; }
    QCheckBox* printSecurityLevelBox() const { return m_printSecurityLevel; }
    QComboBox* printFilterList() const { return m_printFilter; }

public slots:
    void accept() override;

signals:
    // The Help button and F1, with the dialog's help context number.
    void helpRequested(int context);

private:
    velquist::ProfileFile m_settings;
    Values m_values;
    QCheckBox* m_showSecurityLevel = nullptr;
    QCheckBox* m_showUnused = nullptr;
    QCheckBox* m_suppressUnused = nullptr;
    QCheckBox* m_printSecurityLevel = nullptr;
    QComboBox* m_printFilter = nullptr;
};
