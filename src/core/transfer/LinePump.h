#pragma once

#include "comm/ComPort.h"

namespace velquist {

class Progress;

// Handles the progress window's events while a request is on the line instead of after its
// reply: the window's redraws and the Cancel button then cost the transfer no time of its own,
// as long as they take less than the line time of the request and its reply. Step() stands
// where a transfer pumps once per record; it pumps only when no request went out since its
// last call, so Cancel still answers within one record.
class LinePump {
public:
    LinePump(ComPort& port, Progress* progress);
    ~LinePump();
    LinePump(const LinePump&) = delete;
    LinePump& operator=(const LinePump&) = delete;

    // Pumps unless the line did since the last call; false once the user has cancelled.
    bool Step();

private:
    void onLineWait();

    ComPort& m_port;
    Progress* m_progress;
    ComPort::LineWait m_outer; // a pump of an enclosing transfer, back in place at the end
    bool m_linePumped = false;
    bool m_pumping = false;
};

} // namespace velquist
