// The translation image as a read from the controller returns it. The parser must never read
// past the image; an image it takes, built again from the document it fills, must parse to
// the same texts (the name as far as 29 characters carry it).
#include "translations/CTranslation.h"
#include "translations/TranslationImage.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto content = TranslationImage::Parse(std::span(data, size));
    if (!content)
        return 0;
    FUZZ_CHECK(content->texts.size() == 4134);
    FUZZ_CHECK(content->name.size() < TranslationImage::kNameField);
    CTranslation doc;
    doc.OnNewDocument();
    doc.SetName(content->name);
    doc.SetCharacterSet(content->characterSet);
    for (std::size_t i = 0; i < content->texts.size(); ++i)
        doc.Texts()[i] = content->texts[i];
    const auto again = TranslationImage::Parse(TranslationImage::Build(doc));
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->texts == content->texts);
    FUZZ_CHECK(again->name == content->name);
    FUZZ_CHECK(again->characterSet == content->characterSet);
    return 0;
}
