/*
 * Computes what the item dialog and layout show for an entry, and the format it starts with.
 * SampleText picks by type: the user's own text, the item's name, a run of 'N's as long as a text
 * item's maximum, the option the item's first value names, or the item's maximum through the
 * format. Formats go through PrintfFormat::Parse and are applied only when their conversion fits
 * the kind of value; otherwise the format itself is shown. ApplyDefaults resets the format before
 * the sample, while Refresh keeps a numeric format that passes ReportFormat::ValidateFormat.
 */
#include "reports/ReportSample.h"

#include "model/CParam.h"
#include "model/PrintfFormat.h"
#include "reports/ReportFormat.h"
#include "reports/ReportItem.h"
#include "text/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace velquist {

namespace {

// A format that does not pass the safe helper shows itself, so the layout still shows
// where the entry is and what is wrong with it.
std::string applyText(const std::string& format, const std::string& text)
{
    const auto f = PrintfFormat::Parse(format, PrintfFormat::Conversions::Any);
    if (!f)
        return format;
    // A numeric conversion applied to a name or text shows the format itself.
    return f->IsTextConversion() ? f->FormatText(text) : format;
}

std::string applyNumber(const std::string& format, double number)
{
    const auto f = PrintfFormat::Parse(format, PrintfFormat::Conversions::Any);
    // A text conversion given a number shows the format itself, just as the text case does.
    if (!f || f->IsTextConversion())
        return format;
    return f->Format(0, 0, number);
}

// The option the item's current value names; the first one when it holds none.
std::string optionText(const CParam& item)
{
    if (item.options.empty())
        return {};
    std::size_t index = 0;
    // An empty value list or first value, a non-number (strtol gives 0) or a value past the
    // options keeps index 0; e.g. "2" with three options picks the third.
    if (!item.values.empty() && !item.values.front().empty()) {
        const long v = std::strtol(item.values.front().c_str(), nullptr, 10);
        if (v >= 0 && std::size_t(v) < item.options.size())
            index = std::size_t(v);
    }
    return item.options[index];
}

// A text item's maximum is its longest text.
std::size_t maxTextLength(const CParam& item)
{
    // A NaN or infinite maximum counts as 0, and the length is clamped to 0..254, e.g. maximum 300
    // gives 254 'N's.
    const double m = std::isfinite(item.maximum) ? double(item.maximum) : 0.0;
    return std::size_t(std::clamp(m, 0.0, double(ReportItem::kMaxTextLength)));
}

bool isNumericValue(const ReportItem& entry, const CParam& item)
{
    // Only a plain value of a number without options; value texts, descriptions, text items and
    // option items print through "%s".
    return entry.itemType == ReportItem::DataValue && !item.IsText() && !item.HasOptions();
}

} // namespace

std::string ReportSample::RegisterText(const ReportItem& entry, const CParam* item)
{
    if (entry.IsUserText())
        return {};
    if (!item)
        return kNone;
    std::string text = item->name;
    // A description shows the bare name; other types add the element from the key's low byte, e.g.
    // key 0x0103 adds "(3)".
    if (item->elements != 0 && entry.itemType != ReportItem::DataDescription)
        text += Format("(%d)", ReportItem::ElementOf(entry.dataItemKey));
    return text;
}

std::string ReportSample::SampleText(const ReportItem& entry, const CParam* item)
{
    if (entry.IsUserText())
        return entry.text;
    if (!item)
        return kNone;
    if (entry.itemType == ReportItem::DataDescription)
        return applyText(entry.format, item->name);
    if (item->IsText())
        return applyText(entry.format, std::string(maxTextLength(*item), 'N'));
    if (item->HasOptions())
        return optionText(*item);
    return applyNumber(entry.format, double(item->maximum));
}

std::string ReportSample::DefaultFormat(const ReportItem& entry, const CParam* item)
{
    // A user text gets "%s"; an entry of another type with no data item keeps its format
    // unchanged.
    if (!item && !entry.IsUserText())
        return entry.format;
    if (!item || !isNumericValue(entry, *item))
        return "%s";
    std::string format = item->format;
    // Only the first "*.*" is filled in, e.g. "%*.*f" with width 10 and precision 2 becomes
    // "%10.2f".
    const std::size_t stars = format.find("*.*");
    if (stars != std::string::npos)
        format.replace(stars, 3, Format("%d.%d", int(item->width), int(item->precision)));
    return format;
}

void ReportSample::ApplyDefaults(ReportItem& entry, const CParam* item)
{
    // The format is set first so that the sample below is built with the new format.
    entry.format = DefaultFormat(entry, item);
    if (!entry.IsUserText())
        entry.text = SampleText(entry, item);
}

void ReportSample::Refresh(ReportItem& entry, const CParam* item)
{
    // Only a numeric value's failing format is replaced; every other entry keeps its format, even
    // one with no data item.
    if (item && isNumericValue(entry, *item) &&
        ReportFormat::ValidateFormat(item->type, entry.format) != ReportFormat::Ok)
        entry.format = DefaultFormat(entry, item);
    if (!entry.IsUserText())
        entry.text = SampleText(entry, item);
}

} // namespace velquist
