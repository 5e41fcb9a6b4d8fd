#pragma once

#include "platform/ByteStream.h"

#include <cerrno>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velquist::test {

// A controller behind a Terminal-protocol line, in memory: each complete "*NN<text>\r\n"
// frame written goes to `answer` with the address and the text, and the reply (if any) comes
// back as "*NN<reply>\r\n". No reply means the read times out at once.
struct FakeController {
    using Answer = std::function<std::optional<std::string>(int address, const std::string& text)>;

    Answer answer;
    std::vector<std::pair<int, std::string>> commands; // every command received, in order
    std::deque<std::uint8_t> incoming;

    void Received(const std::string& frame)
    {
        if (frame.size() < 5 || frame[0] != '*')
            return;
        const int address = std::stoi(frame.substr(1, 2));
        const std::string text = frame.substr(3, frame.size() - 5);
        commands.emplace_back(address, text);
        if (auto reply = answer ? answer(address, text) : std::nullopt) {
            const std::string out = "*" + frame.substr(1, 2) + *reply + "\r\n";
            incoming.insert(incoming.end(), out.begin(), out.end());
        }
    }
    // The commands sent, without their addresses.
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
        m_pending.append(data.begin(), data.end());
        std::size_t end;
        while ((end = m_pending.find("\r\n")) != std::string::npos) {
            m_controller->Received(m_pending.substr(0, end + 2));
            m_pending.erase(0, end + 2);
        }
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
    std::string m_pending;
    int m_timeout = 0;
};

} // namespace velquist::test
