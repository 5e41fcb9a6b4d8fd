#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace velquist {

class CDirectory;
class CSubdirectory;
class CTarn3Doc;

// The values of a section or a directory on the clipboard or in a drag, under the format
// "VelquistREZAData": 54-byte records laid out like the .T3X value record (directory type
// u32, instance u32, code u32, value 40 bytes NUL-padded, security level i16), where the
// instance is the one inside its arm (0 for arm and single directories, the meter or product
// number, the recipe index).
class ValueClipboard {
public:
    static constexpr const char* kFormat = "VelquistREZAData";
    static constexpr std::size_t kRecordSize = 54;

    // A tree item: a directory or one of its sections, and the arm of its top-level arm item.
    struct Item {
        CDirectory* directory = nullptr;
        CSubdirectory* section = nullptr;
        int arm = 0;
    };
    enum class Result { Applied, Nothing, Refused };

    // The non-empty values of the item (an arm directory brings its meters and products).
    static std::vector<std::uint8_t> Copy(const CTarn3Doc& doc, const Item& source);
    // Whether the source may be dropped or pasted on the target: the same kind (directory or
    // section) of the same directory type, and outside the recipes the same section.
    static bool CanPaste(const Item& source, const Item& target);
    // Whether Copy makes sense for the selection (nothing, or the whole recipe directory, no).
    static bool CanCopy(const Item& selection);
    // Sets the values of the stream at the target; Refused when the stream is of another
    // directory type (the caller shows its message), Nothing when it holds no record.
    static Result Apply(CTarn3Doc& doc, const Item& target, std::span<const std::uint8_t> data);

    // The value index of a tree item in its directory.
    static int ValueIndex(const Item& item);
};

} // namespace velquist
