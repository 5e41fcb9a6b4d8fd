#pragma once

#include "MemoryStream.h"
#include "ScriptedUi.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::test {

// A Ui that also keeps the caption and icon of each message box.
class CaptionUi : public ScriptedUi {
public:
    std::vector<std::string> captions;
    std::vector<MsgIcon> icons;
    std::vector<MsgButtons> buttons;

    MsgResult MessageBox(std::string_view text, MsgButtons b, MsgIcon icon, std::string_view caption) override
    {
        captions.emplace_back(caption);
        icons.push_back(icon);
        buttons.push_back(b);
        return ScriptedUi::MessageBox(text, b, icon, caption);
    }
};

inline std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

// A Minicomputer reply as a controller sends it: STX, address, `body` (already escaped when it
// is binary), ETX, the XOR of everything after STX up to and with ETX, and 7F. Built here byte
// by byte rather than with the program's own framing code.
inline std::vector<std::uint8_t> MiniReply(std::string_view address, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> frame;
    frame.reserve(address.size() + body.size() + 4);
    frame.push_back(0x02);
    for (char c : address)
        frame.push_back(static_cast<std::uint8_t>(c));
    for (std::uint8_t b : body)
        frame.push_back(b);
    frame.push_back(0x03);
    std::uint8_t lrc = 0;
    for (std::size_t i = 1; i < frame.size(); ++i)
        lrc ^= frame[i];
    frame.push_back(lrc);
    frame.push_back(0x7F);
    return frame;
}

inline std::vector<std::uint8_t> MiniReply(std::string_view address, std::string_view text)
{
    return MiniReply(address, Bytes(text));
}

} // namespace velquist::test
