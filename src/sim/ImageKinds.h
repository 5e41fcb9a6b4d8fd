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

// The translation: "SV " 04 10 reads it, "SV " 04 11 writes it (an empty initiate packet; the
// first block starts with the image's length, u32; the four bytes after the image in the last
// block are its CRC-32). A fresh controller holds one with every text empty.
ImageKind Translations();

} // namespace ImageKinds

} // namespace velquist::sim
