// The display form of values: a definition's printf-style format (from a definition file or
// the controller) with its width and precision, applied to a value text. Input: type, width,
// precision, flags, the format up to a NUL byte, the value. A format is run only when it
// passes the check, and the text it makes stays within what width and precision allow.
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

    // The longest text a conversion can make: the number's digits (a double's 309 and a
    // sign), the precision, the width, and the literal text around it.
    const std::size_t bound = 400 + 2 * (std::size_t(p.width) + p.precision) + p.format.size();
    if (auto f = PrintfFormat::Parse(p.format)) {
        for (double n : {0.0, -1.0, 12345.678, 1e300, -1e300})
            FUZZ_CHECK(f->Format(p.width, p.precision, n).size() <= bound);
    }
    FUZZ_CHECK(p.DisplayText(value).size() <= bound + value.size());
    (void)p.RangeHint();
    (void)p.ApplicabilityText();
    return 0;
}
