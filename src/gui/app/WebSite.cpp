/*
 * Reads the documentation address from the settings and opens it in the desktop browser, but only
 * after checking that it names a web page; each refusal is reported in a message box and returns
 * false.
 */
#include "app/WebSite.h"

#include "platform/SettingsKeys.h"
#include "ui/Ui.h"

#include <QDesktopServices>

namespace {
constexpr velquist::settings::TextKey kWebSite{"General", "WebSite", WebSite::kDefaultAddress};
}

QUrl WebSite::Address(const velquist::ProfileFile& settings)
{
    QString text = QString::fromStdString(velquist::settings::Get(settings, kWebSite)).trimmed();
    // A key that holds only spaces counts as empty.
    if (text.isEmpty())
        text = kDefaultAddress;
    // StrictMode makes text that is not a well-formed address come back invalid, and Open then
    // refuses it.
    return QUrl(text, QUrl::StrictMode);
}

bool WebSite::Open(const velquist::ProfileFile& settings, velquist::Ui& ui)
{
    const QUrl url = Address(settings);
    // The setting names a web page; anything else (a program, a local file) is not started
    // from a help command.
    const bool web = url.isValid() && (url.scheme() == "http" || url.scheme() == "https") && !url.host().isEmpty();
    if (!web) {
        ui.MessageBox("The web address in the settings is not a web page:\n" + url.toString().toStdString(),
                      velquist::MsgButtons::Ok, velquist::MsgIcon::Warning);
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        ui.MessageBox("The web browser could not be started for " + url.toString().toStdString(),
                      velquist::MsgButtons::Ok, velquist::MsgIcon::Warning);
        return false;
    }
    return true;
}
