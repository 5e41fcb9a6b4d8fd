/*
 * Builds the byte payloads that the tests' fake controller returns as log entry replies. A
 * LogRecordBytes is sized from the payload's end position, and each writer takes a payload
 * position rather than a vector index, so every offset in the record functions below reads as a
 * reply position. Writers chain by returning the builder, and the finished bytes are taken from
 * data; bytes no writer touches stay zero.
 */
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace velquist::test {

// The data of a log entry reply (the payload from position 7 on), written field by field at
// the payload positions of the controller's record layouts, most significant byte first.
class LogRecordBytes {
public:
    // Position 7 maps to data[0], so LogRecordBytes(117) holds 110 bytes for positions 7 to 116.
    explicit LogRecordBytes(std::size_t payloadEnd) : data(payloadEnd - 7) {}

    LogRecordBytes& u16(std::size_t pos, std::uint16_t v) { return put(pos, v, 2); }
    LogRecordBytes& u32(std::size_t pos, std::uint32_t v) { return put(pos, v, 4); }
    LogRecordBytes& f32(std::size_t pos, float v) { return put(pos, std::bit_cast<std::uint32_t>(v), 4); }
    LogRecordBytes& f64(std::size_t pos, double v) { return put(pos, std::bit_cast<std::uint64_t>(v), 8); }
    LogRecordBytes& text(std::size_t pos, const std::string& v)
    {
        // Copies the characters as they are, with no terminator or padding; at() throws
        // std::out_of_range if the text runs past the payload end.
        for (std::size_t i = 0; i < v.size(); ++i)
            data.at(pos - 7 + i) = std::uint8_t(v[i]);
        return *this;
    }
    // 12/13/2026 14:05:09 as year, month, day, -, second, minute, hour, -.
    LogRecordBytes& date(std::size_t pos)
    {
        const std::uint16_t fields[8] = {2026, 12, 13, 0, 9, 5, 14, 0};
        // Sixteen bytes from pos: date(99) fills positions 99 to 114.
        for (std::size_t i = 0; i < 8; ++i)
            u16(pos + 2 * i, fields[i]);
        return *this;
    }

    std::vector<std::uint8_t> data;

private:
    LogRecordBytes& put(std::size_t pos, std::uint64_t v, std::size_t size)
    {
        // High byte first: u16(115, 0x1234) stores 0x12 at data[108] and 0x34 at data[109]; a
        // position below 7 wraps pos - 7 to a huge index, which at() rejects.
        for (std::size_t i = 0; i < size; ++i)
            data.at(pos - 7 + i) = std::uint8_t(v >> (8 * (size - 1 - i)));
        return *this;
    }
};

// Records as the tests' fake controller sends them.
inline std::vector<std::uint8_t> EventData(const std::string& text, std::uint16_t code)
{
    // The date ends at 114 and the code fills 115 and 116, the last two bytes of the 117-byte
    // payload; AuditData keeps this layout 20 positions earlier.
    return LogRecordBytes(117).text(7, text).date(99).u16(115, code).data;
}

inline std::vector<std::uint8_t> AuditData(const std::string& text, std::uint16_t code)
{
    return LogRecordBytes(97).text(7, text).date(79).u16(95, code).data;
}

inline std::vector<std::uint8_t> TransactionData(std::uint16_t number, std::uint16_t batches,
                                                 const std::string& lastText)
{
    LogRecordBytes r(1101);
    r.u16(7, number).u16(11, 1).u16(13, batches).date(15);
    for (std::uint32_t i = 0; i < 5; ++i)
        r.u32(31 + 4 * i, i + 1);
    r.u16(51, 2).text(53, "DRV42").text(63, "CARD7").text(73, "EXTRA");
    r.f32(253, 1.5f).f64(277, 1000.25).f64(469, 998.5).f64(509, 12.0);
    r.text(771, "ACME").text(893, "Order 5, North").text(1069, lastText);
    return r.data;
}

inline std::vector<std::uint8_t> BatchData(std::uint16_t batch)
{
    LogRecordBytes r(1053);
    r.u16(7, batch).u16(11, 3).u16(13, 4).u16(15, 5).u32(17, 6).f32(21, 15.5f);
    r.u16(289, 1).text(291, "DIESEL");
    r.f32(371, 2.0f).f64(419, 3.0).f32(947, 840.5f).u16(955, 9).f64(957, 4.0);
    return r.data;
}

inline std::vector<std::uint8_t> BayTotalsData()
{
    LogRecordBytes r(1451);
    // 180 doubles from position 11 end at 11 + 8 * 180 = 1451, filling the payload exactly.
    for (std::size_t i = 0; i < 180; ++i)
        r.f64(11 + 8 * i, double(i));
    return r.data;
}

} // namespace velquist::test
