#pragma once

#include "transfer/ParameterListing.h"

#include <QFont>
#include <QString>

#include <vector>

class QDateTime;
class QPagedPaintDevice;

namespace velquist {
class CDirectory;
class CSubdirectory;
class CTarn3Doc;
} // namespace velquist

// Puts the value listing of a configuration on paper, in a preview or in a PDF file: each
// page starts with its heading at the top left, and the listing's rows follow in a
// fixed-pitch font so that the name and value columns line up.
class ListingPrinter {
public:
    using Pages = std::vector<velquist::ParameterListing::Page>;

    // What a print covers: with `selectionOnly` the section (or, without one, the directory)
    // for the arm, otherwise the whole document.
    struct Scope {
        const velquist::CDirectory* directory = nullptr;
        const velquist::CSubdirectory* section = nullptr;
        int arm = 0;
        bool selectionOnly = false;
    };

    // "%s - %s": the document's path name and the time as "December 12, 2026 14:05 ".
    static QString Heading(const QString& pathName, const QDateTime& when);
    static Pages PagesFor(const velquist::CTarn3Doc& doc, const Scope& scope,
                          const velquist::ParameterListing::Options& options);

    // Draws the pages on a printer or a PDF writer, one device page per listing page; false
    // when the device could not be opened. `rows`: the rows a page must hold.
    static bool Render(QPagedPaintDevice& device, const Pages& pages, const QString& heading, int rows = kRowsPerPage);
    // Writes the pages to a PDF file; false when the file cannot be written.
    static bool RenderToPdf(const QString& file, const Pages& pages, const QString& heading);

    // The listing's font for a device: fixed pitch, at most 10 points, small enough that the
    // widest line and the deepest row of a page fit.
    static QFont FontFor(QPagedPaintDevice& device, int rows = kRowsPerPage);

    // Rows a page must hold: the listing breaks a page beyond row 55.
    static constexpr int kRowsPerPage = 58;
    static constexpr double kMarginMm = 15;
    // Characters a line must hold: name, value and level columns.
    static constexpr int kColumns = 80;
};
