#pragma once

#include "platform/ByteStream.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velquist::test {

// A controller behind a line, in memory, speaking both line protocols: a Terminal frame
// "*NN<text>\r\n" or a Minicomputer frame STX NN <text> ETX, check byte, 7F, 00. Text goes to
// `answer` with the address; a Minicomputer frame whose unescaped payload starts with "SV "
// is a binary message and goes to `binaryAnswer` (when set). The reply comes back in the
// protocol of the request (binary replies escaped); no reply means the read times out at
// once. Written here from the device's side, byte by byte, not with the program's framing.
struct FakeController {
    using Bytes = std::vector<std::uint8_t>;
    using Answer = std::function<std::optional<std::string>(int address, const std::string& text)>;
    using BinaryAnswer = std::function<std::optional<Bytes>(int address, const Bytes& request)>;

    static constexpr std::uint8_t kStx = 0x02, kEtx = 0x03, kEsc = 0x1B;

    Answer answer;
    BinaryAnswer binaryAnswer;
    std::vector<std::pair<int, std::string>> commands; // every text command received, in order
    std::vector<std::pair<int, Bytes>> binaryRequests; // every binary request, unescaped
    std::deque<std::uint8_t> incoming;
    // The next this-many replies come late: each arrives only after the next frame the
    // controller receives (as a reply sent just after the program's time-out would).
    int lateReplies = 0;
    std::deque<Bytes> held;

    // Takes every complete frame at the start of `pending` and answers it.
    void Take(Bytes& pending)
    {
        for (;;) {
            while (!pending.empty() && pending[0] != '*' && pending[0] != kStx)
                pending.erase(pending.begin());
            if (pending.empty())
                return;
            std::size_t end = 0;
            if (pending[0] == '*') {
                for (std::size_t i = 1; i + 1 < pending.size() && !end; ++i)
                    if (pending[i] == '\r' && pending[i + 1] == '\n')
                        end = i + 2;
            } else {
                // The payload is escaped, so the first ETX ends it; check byte, 7F and 00 follow.
                for (std::size_t i = 1; i < pending.size() && !end; ++i)
                    if (pending[i] == kEtx)
                        end = i + 4;
            }
            if (!end || end > pending.size())
                return;
            Bytes frame(pending.begin(), pending.begin() + std::ptrdiff_t(end));
            pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(end));
            Received(frame);
        }
    }

    void Received(const Bytes& frame)
    {
        // A reply held back arrives now, after the program has sent its next command.
        while (!held.empty()) {
            incoming.insert(incoming.end(), held.front().begin(), held.front().end());
            held.pop_front();
        }
        if (frame.size() < 5)
            return;
        const int address = (frame[1] - '0') * 10 + (frame[2] - '0');
        std::optional<Bytes> reply;
        if (frame[0] == '*') {
            const std::string text(frame.begin() + 3, frame.end() - 2);
            commands.emplace_back(address, text);
            if (auto r = answer ? answer(address, text) : std::nullopt)
                reply = Terminal(address, *r);
        } else {
            const Bytes body(frame.begin() + 3, frame.end() - 4);
            const Bytes payload = Unescape(body);
            if (binaryAnswer && payload.size() >= 3 && payload[0] == 'S' && payload[1] == 'V' && payload[2] == ' ') {
                binaryRequests.emplace_back(address, payload);
                if (auto r = binaryAnswer(address, payload))
                    reply = Mini(address, Escape(*r));
            } else {
                const std::string text(body.begin(), body.end());
                commands.emplace_back(address, text);
                if (auto r = answer ? answer(address, text) : std::nullopt)
                    reply = Mini(address, Bytes(r->begin(), r->end()));
            }
        }
        if (!reply)
            return;
        if (lateReplies > 0) {
            --lateReplies;
            held.push_back(*reply);
            return;
        }
        incoming.insert(incoming.end(), reply->begin(), reply->end());
    }

    static Bytes Terminal(int address, const std::string& text)
    {
        const std::string out = "*" + Digits(address) + text + "\r\n";
        return Bytes(out.begin(), out.end());
    }
    static Bytes Mini(int address, const Bytes& body)
    {
        Bytes out{kStx};
        for (char c : Digits(address))
            out.push_back(std::uint8_t(c));
        out.insert(out.end(), body.begin(), body.end());
        out.push_back(kEtx);
        std::uint8_t check = 0;
        for (std::size_t i = 1; i < out.size(); ++i)
            check ^= out[i];
        out.push_back(check);
        out.push_back(0x7F);
        return out;
    }
    static Bytes Escape(const Bytes& raw)
    {
        Bytes out;
        for (std::uint8_t b : raw) {
            switch (b) {
            case kStx: out.insert(out.end(), {kEsc, 'S'}); break;
            case kEtx: out.insert(out.end(), {kEsc, 'E'}); break;
            case 0x7F: out.insert(out.end(), {kEsc, 'P'}); break;
            case kEsc: out.insert(out.end(), {kEsc, kEsc}); break;
            default: out.push_back(b);
            }
        }
        return out;
    }
    static Bytes Unescape(const Bytes& line)
    {
        Bytes out;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != kEsc || i + 1 == line.size()) {
                out.push_back(line[i]);
                continue;
            }
            const std::uint8_t c = line[++i];
            out.push_back(c == 'S' ? kStx : c == 'E' ? kEtx : c == 'P' ? 0x7F : c == kEsc ? kEsc : 0x00);
        }
        return out;
    }
    static std::string Digits(int address) { return {char('0' + address / 10 % 10), char('0' + address % 10)}; }

    // The text commands sent, without their addresses.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& c : commands)
            texts.push_back(c.second);
        return texts;
    }
};

class FakeControllerStream : public ByteStream {
public:
    explicit FakeControllerStream(std::shared_ptr<FakeController> controller) : m_controller(std::move(controller)) {}

    bool Open() override { return true; }
    bool Configure(const LineSettings&) override { return true; }
    void SetReadTimeout(int ms) override { m_timeout = ms; }
    int ReadTimeout() const override { return m_timeout; }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        if (m_controller->incoming.empty())
            return ReadStatus::Timeout;
        b = m_controller->incoming.front();
        m_controller->incoming.pop_front();
        return ReadStatus::Ok;
    }
    bool Write(std::span<const std::uint8_t> data) override
    {
        m_pending.insert(m_pending.end(), data.begin(), data.end());
        m_controller->Take(m_pending);
        return true;
    }
    bool PurgeReceive() override
    {
        m_controller->incoming.clear();
        return true;
    }
    bool Flush() override { return true; }
    void Close() override {}
    int LastError() const override { return EIO; }
    std::string Name() const override { return "fake controller"; }

private:
    std::shared_ptr<FakeController> m_controller;
    FakeController::Bytes m_pending;
    int m_timeout = 0;
};

} // namespace velquist::test
