// The display form of values: a definition's printf-style format (from a definition file or
// the controller) with its width and precision, applied to a value text. Input: type, width,
// precision, flags, the format up to a NUL byte, the value. A format is run only when it
// passes the check, and the text it makes stays within the formatter's buffer.
#include "model/CParam.h"
#include "model/PrintfFormat.h"

#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <cstdint>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    CParam p;
    p.type = in.Byte();
    p.width = in.Byte();
    p.precision = in.Byte();
    p.flags = in.Byte();
    p.minimum = float(std::int8_t(in.Byte())) * 10.5f;
    p.maximum = float(in.Byte()) * 100.25f;
    p.format = in.Piece(0);
    const std::string value = in.Piece(0);
    if (p.HasOptions())
        for (int i = 0; i < p.OptionCount() && i < 300; ++i)
            p.options.push_back(in.Piece('|'));

    // A number's display text stays within the formatter's buffer, whatever widths the
    // format spells out itself ("%33333X" from a file is cut, not followed).
    constexpr std::size_t kLongest = 639;
    if (auto f = PrintfFormat::Parse(p.format)) {
        for (double n : {0.0, -1.0, 12345.678, 1e300, -1e300})
            FUZZ_CHECK(f->Format(p.width, p.precision, n).size() <= kLongest);
    }
    const std::string shown = p.DisplayText(value);
    FUZZ_CHECK(p.IsText() ? shown == value : shown.size() <= kLongest);
    (void)p.RangeHint();
    (void)p.ApplicabilityText();
    return 0;
}
