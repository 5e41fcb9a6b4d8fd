#pragma once

#include <QMainWindow>

class QMdiArea;

// The program's MDI main window.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }

public slots:
    void OnAppAbout();

private:
    void createMenus();

    QMdiArea* m_mdi = nullptr;
};
