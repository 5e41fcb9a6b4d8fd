#include "app/DisplayFonts.h"

#include "text/CharacterSet.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace {

bool g_fontFile = false;

// Installed monospaced families that cover Latin-1, Cyrillic, Central European and Greek,
// best first.
const char* const kSubstitutes[] = {"DejaVu Sans Mono", "Liberation Mono", "FreeMono", "Noto Mono", "Monospace"};

} // namespace

bool DisplayFonts::Register(const QString& programDir)
{
    const QString file = QDir(programDir).filePath(kFontFile);
    if (QFileInfo::exists(file) && QFontDatabase::addApplicationFont(file) >= 0) {
        g_fontFile = true;
        return true;
    }
    QStringList substitutes;
    for (const char* family : kSubstitutes)
        substitutes << family;
    for (int i = 0; i < velquist::CharacterSet::kCount; ++i) {
        const std::string_view face = velquist::CharacterSet::DisplayFontFace(i);
        QFont::insertSubstitutions(QString::fromUtf8(face.data(), qsizetype(face.size())), substitutes);
    }
    g_fontFile = false;
    return false;
}

QFont DisplayFonts::Font(int characterSetIndex)
{
    const std::string_view face = velquist::CharacterSet::DisplayFontFace(characterSetIndex);
    QFont font(QString::fromUtf8(face.data(), qsizetype(face.size())));
    // The maker's faces are bold designs; a substitute gets the weight from the font.
    if (!g_fontFile)
        font.setBold(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

bool DisplayFonts::UsingFontFile() { return g_fontFile; }
