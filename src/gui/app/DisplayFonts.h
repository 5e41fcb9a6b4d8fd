#pragma once

#include <QFont>
#include <QString>

// The controller's display fonts, by the face names of the character-set list. The maker's
// font file ROZURIV.OVO beside the program is registered when it is there; otherwise each
// face name is substituted by an installed font that covers the five code pages.
class DisplayFonts {
public:
    static constexpr const char* kFontFile = "ROZURIV.OVO";

    // Registers the font file or the substitutes; returns true when the font file was used.
    static bool Register(const QString& programDir);
    // The display font of a character-set index (any other index uses "KRT Bold").
    static QFont Font(int characterSetIndex);
    static bool UsingFontFile();
};
