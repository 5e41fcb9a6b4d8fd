// The driver database image as a read from the controller returns it. The parser must never
// read past the image; the records it takes make an image that parses to the same records,
// and a file of them that loads to the same records; a refused image adds nothing.
#include "database/CDatabase.h"
#include "database/DatabaseImage.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <span>

using namespace velquist;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDatabase doc;
    std::string message;
    if (!DatabaseImage::Parse(std::span(data, size), doc, message)) {
        FUZZ_CHECK(!message.empty());
        FUZZ_CHECK(doc.Records().empty());
        return 0;
    }
    const auto image = DatabaseImage::Build(doc);
    FUZZ_CHECK(image.size() == DatabaseImage::Length(doc));
    CDatabase back;
    FUZZ_CHECK(DatabaseImage::Parse(image, back, message));
    FUZZ_CHECK(back.Records() == doc.Records());
    CDatabase file;
    std::string error;
    FUZZ_CHECK(file.Load(doc.Save(), error));
    FUZZ_CHECK(file.Records() == doc.Records());
    return 0;
}
