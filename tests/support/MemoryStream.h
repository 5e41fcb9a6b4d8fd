#pragma once

#include "platform/ByteStream.h"

#include <cerrno>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velquist::test {

// The far end of an in-memory line, shared between a test and the MemoryStream a port owns,
// so the test can still look at it after the port has been destroyed. Nothing waits: a read
// with no byte waiting is a time-out at once.
struct MemoryLine {
    std::deque<std::uint8_t> incoming; // arrived, waiting to be read
    std::deque<std::vector<std::uint8_t>> replies; // each arrives when the next frame is complete
    std::vector<std::uint8_t> written; // everything written, in order
    std::vector<std::size_t> writeSizes; // the size of each write call

    bool openFails = false;
    bool configureFails = false;
    bool writeFails = false;
    bool hungUp = false; // reads fail (the device has gone away) once `incoming` is empty
    int readTimeoutMs = 0;

    bool opened = false;
    bool closed = false;
    int purges = 0;
    int timeouts = 0;
    LineSettings line;

    void Arrive(std::string_view bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
    void Arrive(std::span<const std::uint8_t> bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
    // The device's answer to the next command: arrives after the write that ends a frame (the
    // Terminal frame's LF, or the 00 of a Minicomputer frame's trailer).
    void ReplyAfterFrame(std::string_view bytes) { replies.emplace_back(bytes.begin(), bytes.end()); }
    void ReplyAfterFrame(std::vector<std::uint8_t> bytes) { replies.push_back(std::move(bytes)); }
    std::string WrittenText() const { return {written.begin(), written.end()}; }
};

class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::shared_ptr<MemoryLine> line) : m_line(std::move(line)) {}

    bool Open() override
    {
        if (m_line->openFails)
            return Fail(ENOENT);
        m_line->opened = true;
        return true;
    }
    bool Configure(const LineSettings& s) override
    {
        if (m_line->configureFails)
            return Fail(EINVAL);
        m_line->line = s;
        return true;
    }
    void SetReadTimeout(int ms) override { m_line->readTimeoutMs = ms; }
    int ReadTimeout() const override { return m_line->readTimeoutMs; }
    ReadStatus ReadByte(std::uint8_t& b) override
    {
        if (m_line->incoming.empty()) {
            if (m_line->hungUp) {
                Fail(EIO);
                return ReadStatus::Failed;
            }
            ++m_line->timeouts;
            return ReadStatus::Timeout;
        }
        b = m_line->incoming.front();
        m_line->incoming.pop_front();
        return ReadStatus::Ok;
    }
    bool Write(std::span<const std::uint8_t> data) override
    {
        if (m_line->writeFails)
            return Fail(EIO);
        m_line->written.insert(m_line->written.end(), data.begin(), data.end());
        m_line->writeSizes.push_back(data.size());
        if (!data.empty() && (data.back() == '\n' || data.back() == 0x00) && !m_line->replies.empty()) {
            Arrive(m_line->replies.front());
            m_line->replies.pop_front();
        }
        return true;
    }
    bool PurgeReceive() override
    {
        ++m_line->purges;
        m_line->incoming.clear();
        return true;
    }
    bool Flush() override { return true; }
    void Close() override { m_line->closed = true; }
    int LastError() const override { return m_lastError; }
    std::string Name() const override { return "memory"; }

private:
    void Arrive(const std::vector<std::uint8_t>& bytes)
    {
        m_line->incoming.insert(m_line->incoming.end(), bytes.begin(), bytes.end());
    }
    bool Fail(int err)
    {
        m_lastError = err;
        return false;
    }

    std::shared_ptr<MemoryLine> m_line;
    int m_lastError = 0;
};

} // namespace velquist::test
