#pragma once

#include <QUrl>

class QWidget;

namespace velquist {
class ProfileFile;
class Ui;
} // namespace velquist

// The Help menu's web command: the program's documentation pages on the web, opened in the
// desktop's default browser. The address is a setting (section "General", key "WebSite") so
// that a site can point it at its own pages.
class WebSite {
public:
    static constexpr const char* kDefaultAddress = "https://velquist.example/docs/";

    // The address from the settings, or the default when the key is missing or empty.
    static QUrl Address(const velquist::ProfileFile& settings);
    // Opens the address in the default browser; only web addresses (http, https) are
    // handed on. False after telling the person why nothing opened.
    static bool Open(const velquist::ProfileFile& settings, velquist::Ui& ui);
};
