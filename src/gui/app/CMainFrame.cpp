#include "app/CMainFrame.h"

#include "app/CAboutDlg.h"

#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle("Velquist");
    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    createMenus();
    resize(1024, 720);
}

void CMainFrame::createMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction("E&xit", this, &QWidget::close);

    QMenu* help = menuBar()->addMenu("&Help");
    help->addAction("&About Velquist...", this, &CMainFrame::OnAppAbout);
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dlg(this);
    dlg.exec();
}
