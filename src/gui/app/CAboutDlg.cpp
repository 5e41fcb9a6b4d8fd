/*
 * Builds the About dialog as a column of labels under the icon and title, ending with an OK
 * button. The label texts come from static functions that can be called without a dialog. The
 * revision and version labels are kept as members and given object names, so they can be found and
 * read once the dialog exists.
 */
#include "app/CAboutDlg.h"

#include "Version.h"
#include "app/AppIcon.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdio>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("About Velquist");
    auto* layout = new QVBoxLayout(this);
    // The same icon serves as the window icon and, scaled to 64 by 64, as the picture.
    setWindowIcon(AppIcon::Icon());
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(AppIcon::Icon().pixmap(64, 64));
    auto* title = new QLabel("<b>Velquist</b><br>Configuration and maintenance of Tarnvale III load controllers", this);
    top->addWidget(picture);
    top->addWidget(title, 1);
    // The object names let the labels be found with findChild.
    m_revision = new QLabel(RevisionText(), this);
    m_revision->setObjectName("revision");
    m_version = new QLabel(VersionText(), this);
    m_version->setObjectName("version");
    auto* copyright = new QLabel(CopyrightText(), this);
    copyright->setObjectName("copyright");
    auto* licence = new QLabel(LicenceText(), this);
    licence->setObjectName("licence");
    licence->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addLayout(top);
    layout->addWidget(m_revision);
    layout->addWidget(m_version);
    layout->addWidget(copyright);
    layout->addWidget(licence);
    layout->addWidget(buttons);
}

QString CAboutDlg::RevisionText()
{
    char text[32];
    // With a width of 5 and two decimals, revision 10.26 gives "Revision 10.26", while 9.5 gives
    // "Revision  9.50" with a padding space.
    std::snprintf(text, sizeof text, "Revision %5.2f", double(velquist::kProgramRevision));
    return QString::fromLatin1(text);
}

QString CAboutDlg::VersionText()
{
    // qVersion() reports the Qt library in use at run time.
    return QStringLiteral("Version %1 (Qt %2)")
        .arg(QString::fromLatin1(velquist::kProgramRevisionText), QString::fromLatin1(qVersion()));
}

QString CAboutDlg::CopyrightText() { return QStringLiteral("Copyright \u00A9 2026 The Velquist developers"); }

QString CAboutDlg::LicenceText()
{
    return QStringLiteral("Licensed for the configuration and maintenance of Tarnvale III controllers. "
                          "Qt is used under the GNU Lesser General Public License, version 3.");
}

// Returns the label's text as shown, which is RevisionText() as set in the constructor.
QString CAboutDlg::revisionLabelText() const { return m_revision->text(); }
