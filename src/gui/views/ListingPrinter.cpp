/*
 * Builds the value listing of a document or of the tree's selection and draws it on a paged
 * device. PagesFor picks which listing to build, and FontFor shrinks a fixed-pitch font until a
 * page fits. Render then sets margins, opens a painter and draws the heading on row 0 of each
 * page, followed by every line at its own row. RenderToPdf is Render on a high-resolution printer
 * switched to PDF output.
 */
#include "views/ListingPrinter.h"

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "text/CharacterSet.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

QString listingText(const std::string& text)
{
    // Names and values are bytes in the controller's default character set.
    return QString::fromStdString(velquist::CharacterSet::DecodeToUtf8(0, text));
}

} // namespace

QString ListingPrinter::Heading(const QString& pathName, const QDateTime& when)
{
    // The C locale keeps the month name in English whatever the system locale is; the format's
    // trailing space ends up in the heading.
    return QStringLiteral("%1 - %2").arg(pathName, QLocale::c().toString(when, QStringLiteral("MMMM dd, yyyy HH:mm ")));
}

ListingPrinter::Pages ListingPrinter::PagesFor(const velquist::CTarn3Doc& doc, const Scope& scope,
                                               const velquist::ParameterListing::Options& options)
{
    using velquist::ParameterListing;
    // A whole-document print ignores the scope's directory and section. A selection print without
    // a directory yields no pages, which Render still prints as one page holding only the heading.
    if (!scope.selectionOnly)
        return ParameterListing::PrintAll(doc, options);
    if (!scope.directory)
        return {};
    if (scope.section)
        return ParameterListing::PrintSection(doc, *scope.directory, *scope.section, scope.arm, options);
    return ParameterListing::PrintDirectory(doc, *scope.directory, scope.arm, options);
}

QFont ListingPrinter::FontFor(QPagedPaintDevice& device, int rows)
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(10);
    const QFontMetricsF fm(font, &device);
    // With fixed pitch every character has the same advance, so 80 'M's give the widest line,
    // measured in the device's own units.
    const qreal width = fm.horizontalAdvance(QString(kColumns, QLatin1Char('M')));
    // Fewer rows than kRowsPerPage are raised to it, so a short page never gets a larger font.
    const qreal height = fm.lineSpacing() * std::max(rows, kRowsPerPage);
    // The font is capped at 10 points. For example, if 80 characters measure 5000 units on a
    // device 4000 wide, the scale is 0.8 and the font becomes 8 points.
    const qreal scale = std::min({1.0, device.width() / width, device.height() / height});
    if (scale < 1.0)
        font.setPointSizeF(10 * scale);
    return font;
}

bool ListingPrinter::Render(QPagedPaintDevice& device, const Pages& pages, const QString& heading, int rows)
{
    // Keep the text off the paper's edge when the device has no margins of its own.
    const QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
    // Only when the left or top margin is under 15 mm are all four margins set to 15 mm; this is
    // done before the painter opens the device.
    if (margins.left() < kMarginMm || margins.top() < kMarginMm)
        device.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
    QPainter painter(&device);
    // An inactive painter means the device could not be opened, for example an unwritable PDF
    // file.
    if (!painter.isActive())
        return false;
    painter.setFont(FontFor(device, rows));
    const QFontMetricsF fm(painter.font(), &device);
    const qreal h = fm.lineSpacing();
    // Row r gets its baseline at r line heights plus the ascent, so row 0 starts at the top.
    // Listing lines carry their own row numbers below the heading.
    auto drawRow = [&](int row, const QString& text) { painter.drawText(QPointF(0, row * h + fm.ascent()), text); };

    // An empty listing still prints its heading.
    const Pages shown = pages.empty() ? Pages(1) : pages;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (i > 0)
            device.newPage();
        drawRow(0, heading);
        for (const auto& line : shown[i])
            drawRow(line.row, listingText(line.text));
    }
    // The result of end() tells whether the device finished its output.
    return painter.end();
}

bool ListingPrinter::RenderToPdf(const QString& file, const Pages& pages, const QString& heading)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return Render(printer, pages, heading);
}
