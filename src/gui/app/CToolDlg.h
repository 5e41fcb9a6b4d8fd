#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

// "ToolBar Configuration": which toolbars are shown, tooltips on or off, colour or black and
// white buttons. The main frame applies the result.
class CToolDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kWindowTitle = "ToolBar Configuration";

    struct Settings {
        bool mainBar = true;
        bool editBar = true;
        bool toolTips = true;
        bool color = true;
        bool operator==(const Settings&) const = default;
    };

    explicit CToolDlg(const Settings& settings, QWidget* parent = nullptr);

    // The choices as the controls hold them.
    Settings CurrentSettings() const;

    QCheckBox* mainBox() const { return m_main; }
    QCheckBox* editBox() const { return m_edit; }
    QRadioButton* showTipsButton() const { return m_showTips; }
    QRadioButton* hideTipsButton() const { return m_hideTips; }
    QRadioButton* colorButton() const { return m_color; }
    QRadioButton* monochromeButton() const { return m_monochrome; }

private:
    QCheckBox* m_main = nullptr;
    QCheckBox* m_edit = nullptr;
    QRadioButton* m_showTips = nullptr;
    QRadioButton* m_hideTips = nullptr;
    QRadioButton* m_color = nullptr;
    QRadioButton* m_monochrome = nullptr;
};
