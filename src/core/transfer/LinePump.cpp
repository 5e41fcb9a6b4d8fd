#include "transfer/LinePump.h"

#include "ui/Progress.h"

namespace velquist {

LinePump::LinePump(ComPort& port, Progress* progress) : m_port(port), m_progress(progress), m_outer(port.GetLineWait())
{
    if (m_progress)
        m_port.SetLineWait([this] { onLineWait(); });
}

LinePump::~LinePump()
{
    if (m_progress)
        m_port.SetLineWait(std::move(m_outer));
}

void LinePump::onLineWait()
{
    // An event handled here may write to the line again (a nested transfer): no pump in a pump.
    if (m_pumping)
        return;
    m_pumping = true;
    m_progress->PeekAndPump(true, true);
    m_pumping = false;
    m_linePumped = true;
}

bool LinePump::Step()
{
    if (!m_progress)
        return true;
    if (m_linePumped)
        m_linePumped = false;
    else
        m_progress->PeekAndPump(true, true);
    return !m_progress->Cancelled();
}

} // namespace velquist
