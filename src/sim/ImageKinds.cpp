#include "ImageKinds.h"

#include "bytes/ByteWriter.h"

#include <string>

namespace velquist::sim {

namespace {

// The controller's equation buffer: the program refuses larger sets before sending.
constexpr std::size_t kEquationBuffer = 12000;
constexpr std::size_t kEquationRecord = 50;

// Header, end record, no constant tables, the closing four zeros and the final 00.
std::vector<std::uint8_t> emptyEquationSet()
{
    constexpr std::uint16_t total = 30 + kEquationRecord + 4 + 1;
    ByteWriter w;
    w.text("EQUATIONS", 20);
    w.u8(1); // lines start enabled
    w.u8(0x05);
    w.u16be(total);
    w.u16be(0); // lines
    w.u16be(500);
    w.u16be(0);
    w.bytes(std::vector<std::uint8_t>(kEquationRecord + 4 + 1, 0));
    return w.take();
}

// The database image's texts for the state file: each byte one character U+0000..U+00FF, so
// that any byte comes back as it was (JSON strings are UTF-8).
nlohmann::json databaseRecords(const std::vector<std::uint8_t>& image)
{
    nlohmann::json records = nlohmann::json::array();
    std::string text;
    for (std::size_t i = 0; i < image.size() && image[i] != 0; ++i) {
        for (; i < image.size() && image[i] != 0; ++i) {
            if (image[i] < 0x80) {
                text.push_back(char(image[i]));
            } else {
                text.push_back(char(0xC0 | image[i] >> 6));
                text.push_back(char(0x80 | (image[i] & 0x3F)));
            }
        }
        records.push_back(std::move(text));
        text.clear();
    }
    return nlohmann::json{{"records", std::move(records)}};
}

std::optional<std::vector<std::uint8_t>> databaseImage(const nlohmann::json& section, std::string& error)
{
    const auto records = section.is_object() ? section.find("records") : section.end();
    if (records == section.end() || !records->is_array()) {
        error = "\"database\" needs its \"records\", a list of texts";
        return std::nullopt;
    }
    std::vector<std::uint8_t> image;
    for (const nlohmann::json& record : *records) {
        if (!record.is_string() || record.get_ref<const std::string&>().empty()) {
            error = "every \"database\" record must be a text that is not empty";
            return std::nullopt;
        }
        const std::string& text = record.get_ref<const std::string&>();
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto b = std::uint8_t(text[i]);
            if (b < 0x80 && b != 0) {
                image.push_back(b);
            } else if ((b == 0xC2 || b == 0xC3) && i + 1 < text.size() && (std::uint8_t(text[i + 1]) & 0xC0) == 0x80) {
                image.push_back(std::uint8_t((b & 0x03) << 6 | (std::uint8_t(text[++i]) & 0x3F)));
            } else {
                error = "a \"database\" record holds a character above U+00FF or a NUL";
                return std::nullopt;
            }
        }
        image.push_back(0);
    }
    image.push_back(0);
    return image;
}

// The controller's report buffer.
constexpr std::size_t kReportBuffer = 65000;
constexpr std::size_t kReportRecord = 50;

// The header record (60 lines of 80 columns), the end record and the final 00.
std::vector<std::uint8_t> emptyReport()
{
    ByteWriter w;
    w.u16be(0x0001);
    w.u8(0);
    w.u16be(0);
    w.u8(60); // lines per page
    w.u8(80); // columns
    w.bytes(std::vector<std::uint8_t>(kReportRecord - 7 + kReportRecord + 1, 0));
    return w.take();
}

} // namespace

ImageKind ImageKinds::Equations()
{
    ImageKind kind;
    kind.name = "equations";
    kind.readFunction = 0x0412;
    kind.writeFunction = 0x0413;
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 2; // the block number 00 00
    kind.lengthSize = 2;
    kind.finalFunction = 0x00;
    kind.sliceSize = 500;
    kind.maxImage = kEquationBuffer;
    kind.defaultImage = emptyEquationSet();
    return kind;
}

ImageKind ImageKinds::Database()
{
    ImageKind kind;
    kind.name = "database";
    kind.readFunction = 0x0418;
    kind.writeFunction = 0x0419;
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 0;
    kind.lengthSize = 4;
    kind.sliceSize = 500;
    kind.maxImage = 65000;
    kind.defaultImage = {0};
    kind.toState = databaseRecords;
    kind.fromState = databaseImage;
    return kind;
}

ImageKind ImageKinds::Report(int index)
{
    ImageKind kind;
    kind.name = "report" + std::to_string(index);
    // Batch detail and transaction report of user reports 1 and 2, four codes apart, then
    // the prove report; each write function follows its read function.
    const std::uint16_t read = index < 4 ? std::uint16_t(0x0408 + (index / 2) * 4 + (index % 2) * 2) : 0x041B;
    kind.readFunction = read;
    kind.writeFunction = std::uint16_t(read + 1);
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 0;
    kind.lengthSize = 4;
    kind.sliceSize = 500;
    kind.maxImage = kReportBuffer;
    kind.defaultImage = emptyReport();
    return kind;
}

ImageKind ImageKinds::Translations()
{
    // Name field, character set, 4134 empty texts and the closing 0 byte.
    constexpr std::size_t kEmptyTranslation = 30 + 2 + 4134 + 1;
    ImageKind kind;
    kind.name = "translation";
    kind.readFunction = 0x0410;
    kind.writeFunction = 0x0411;
    kind.initiate = true;
    kind.lengthFirst = true;
    kind.lengthSkip = 0;
    kind.lengthSize = 4;
    kind.sliceSize = 500;
    kind.maxImage = 65000;
    kind.defaultImage.assign(kEmptyTranslation, 0);
    return kind;
}

} // namespace velquist::sim
