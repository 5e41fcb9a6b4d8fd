#pragma once

#include "ImageKind.h"

namespace velquist::sim {

// The image kinds the controller keeps, one table each.
namespace ImageKinds {

// The equation set: "SV " 04 12 reads it, "SV " 04 13 writes it (an empty initiate packet;
// the header packet's 00 00 and the total size, u16, before the 30-byte header; the line
// records, the end record and the constant tables), and "SV " 00 + CRC-32 ends the write,
// its 00 being the image's last byte. A fresh controller holds an empty set.
ImageKind Equations();

// Report `index` (0..4) of the five user-configurable reports, each with its own read and
// write functions (0x0408..0x040F in pairs, 0x041B/0x041C for the prove report): an empty
// initiate packet, the total size (u32) before the 50-byte header record, the entry records,
// the end record and the texts, then a packet of 00 and the CRC-32, its 00 being the image's
// last byte. A fresh controller holds an empty report of 60 lines by 80 columns.
ImageKind Report(int index);
inline constexpr int kReports = 5;

// The driver database: "SV " 04 18 reads it, "SV " 04 19 writes it (an empty initiate packet,
// then packets whose first carries the image's size, u32, and whose last ends with the CRC-32
// after the image's extra 0 byte). A fresh controller holds no cards: the image is that 0.
// The state file keeps the cards as {"records": ["KEY,Field 1,Field 2,Field 3,PIN", ...]},
// the texts as bytes 00..FF taken one for one as the characters U+0000..U+00FF.
ImageKind Database();

// The translation: "SV " 04 10 reads it, "SV " 04 11 writes it (an empty initiate packet; the
// first block starts with the image's length, u32; the four bytes after the image in the last
// block are its CRC-32). A fresh controller holds one with every text empty.
ImageKind Translations();

} // namespace ImageKinds

} // namespace velquist::sim
