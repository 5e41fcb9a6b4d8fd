#include "app/CAboutDlg.h"

#include "Version.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Velquist");
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("<b>Velquist</b><br>Configuration and maintenance of Tarnvale III load controllers", this);
    m_revision = new QLabel(RevisionText(), this);
    m_revision->setObjectName("revision");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(title);
    layout->addWidget(m_revision);
    layout->addWidget(buttons);
}

QString CAboutDlg::RevisionText()
{
    char text[32];
    std::snprintf(text, sizeof text, "Revision %5.2f", double(velquist::kProgramRevision));
    return QString::fromLatin1(text);
}

QString CAboutDlg::revisionLabelText() const { return m_revision->text(); }
