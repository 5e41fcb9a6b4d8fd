/*
 * Converts between a CDatabase and the controller's byte image of it, in which 0 bytes separate
 * and end the records. Build walks the records in their sorted order. Parse collects every record
 * before inserting any, so a refused image adds nothing.
 */
#include "database/DatabaseImage.h"

#include "database/CDatabase.h"
#include "text/Format.h"

#include <algorithm>

namespace velquist {

std::size_t DatabaseImage::Length(const CDatabase& doc)
{
    // Starts at 1 for the closing 0. Records "AB" and "C" give 1 + 3 + 2 = 6, the size of
    // "AB\0C\0\0".
    std::size_t length = 1;
    for (const std::string& record : doc.Records())
        length += record.size() + 1;
    return length;
}

std::vector<std::uint8_t> DatabaseImage::Build(const CDatabase& doc)
{
    std::vector<std::uint8_t> image;
    // Reserving the exact length means the vector never grows while the records are appended.
    image.reserve(Length(doc));
    for (const std::string& record : doc.Records()) {
        image.insert(image.end(), record.begin(), record.end());
        image.push_back(0);
    }
    image.push_back(0);
    return image;
}

bool DatabaseImage::Parse(std::span<const std::uint8_t> image, CDatabase& doc, std::string& message)
{
    std::vector<std::string> records;
    for (auto at = image.begin(); at != image.end() && *at != 0;) {
        const auto end = std::find(at, image.end(), std::uint8_t(0));
        std::string record(at, end);
        // Saved and loaded again, such a record would not come back as it is.
        if (record.size() > CDatabase::kMaxLine || record.find_first_of("\r\n") != std::string::npos) {
            message = Format("Record %d of the database in the Tarnvale III is not a line of text of at most %d "
                             "characters: the database was not taken.",
                             int(records.size() + 1), int(CDatabase::kMaxLine));
            return false;
        }
        records.push_back(std::move(record));
        // Steps past the 0. When the image ends without one, the loop stops at end.
        at = end == image.end() ? end : end + 1;
    }
    for (std::string& record : records)
        doc.InsertSorted(std::move(record));
    return true;
}

} // namespace velquist
