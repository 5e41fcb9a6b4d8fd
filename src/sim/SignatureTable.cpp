/*
 * Holds the firmware signatures as two constant tables, one for the controller and one for the
 * display terminal, and Find looks one up by revision. The returned spans refer to these static
 * arrays, so they stay valid for the whole run.
 */
#include "SignatureTable.h"

#include <cmath>

namespace velquist::sim {

namespace {

constexpr SignatureRow kController[] = {
    {0.00, 0x7219241C},  {1.00, 0x17B1E9BA},  {2.00, 0x542837D9},  {3.00, 0x5E58C136},  {4.00, 0x9F945FF9},
    {5.00, 0xB890DC8B},  {6.00, 0x81C63998},  {7.00, 0x0A770D77},  {8.00, 0x4C3DED17},  {9.00, 0x6D995500},
    {10.00, 0x0D1D306B}, {10.01, 0xCE8E6B14}, {10.02, 0xD5758A0B}, {10.03, 0xF534E0BD}, {10.04, 0x89D0C155},
    {10.05, 0x757FAF9D}, {10.06, 0x2C7780AC}, {10.07, 0xA06EC317}, {10.08, 0x8D3CC526}, {10.09, 0x6FD72F79},
    {10.10, 0xC3ED4A3C}, {10.11, 0x9EFE1C03}, {10.12, 0x72DCAB5F}, {10.13, 0x066B0685}, {10.14, 0x283E6220},
    {10.15, 0x43461131}, {10.16, 0x2F22BF88}, {10.17, 0x6D3503E1}, {10.18, 0xFE7B988F}, {10.19, 0x91F203F6},
    {10.20, 0xE2C3BC74}, {10.21, 0x5C660D11}, {10.22, 0x132C0AB1}, {10.23, 0x32DCFA8C}, {10.24, 0xDB4F98C8},
    {10.25, 0xEBCA0832}, {10.26, 0x34B21A75},
};

// This table starts at 9.00, so any lower revision is unknown for a display terminal.
constexpr SignatureRow kDisplayTerminal[] = {
    {9.00, 0x72F9F00F},  {10.00, 0x5CFB4707}, {10.01, 0x86AB945A}, {10.02, 0x227DC101}, {10.03, 0x24ECCFD1},
    {10.04, 0xB044D65A}, {10.05, 0x4578C07A}, {10.06, 0xA9ACFD4D}, {10.07, 0xAA3D9119}, {10.08, 0x7D3069AB},
    {10.09, 0x067EB508}, {10.10, 0x8BADD0ED}, {10.11, 0xF0E30C4E}, {10.12, 0x4B7A1D66}, {10.13, 0x3034C1C5},
    {10.14, 0xBDE7A420}, {10.15, 0x6675BA12}, {10.16, 0x1F26898F}, {10.17, 0xB0D7C335}, {10.18, 0x9BB51ABA},
    {10.19, 0x34445000}, {10.20, 0xCD70A9A4}, {10.21, 0x6281E31E}, {10.22, 0x49E33A91}, {10.23, 0xE612702B},
    {10.24, 0x68E37F2B}, {10.25, 0x55DBA615}, {10.26, 0x2101BF67},
};

} // namespace

std::span<const SignatureRow> SignatureTable::Controller() { return kController; }

std::span<const SignatureRow> SignatureTable::DisplayTerminal() { return kDisplayTerminal; }

std::optional<std::uint32_t> SignatureTable::Find(std::span<const SignatureRow> rows, double revision)
{
    for (const SignatureRow& row : rows) {
        // Revisions match within half a hundredth, so both 10.2 and 10.204 find the 10.20 row; the
        // first row within that distance wins, and a revision with no row gives no signature.
        if (std::fabs(row.revision - revision) < 0.005)
            return row.signature;
    }
    return std::nullopt;
}

} // namespace velquist::sim
