#include "retrieval/TotalsReader.h"

#include "comm/ComProtocol.h"
#include "comm/CommStatus.h"
#include "comm/DeviceErrors.h"
#include "comm/PortRegistry.h"
#include "document/CTarn3Doc.h"
#include "text/Format.h"
#include "text/LeadingNumber.h"
#include "transfer/DeviceConnection.h"
#include "transfer/LinePump.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <algorithm>

namespace velquist {

namespace {

constexpr int kTypes = int(kVolumeTypes.size());

} // namespace

TotalsReader::TotalsReader(CTarn3Doc& doc, PortRegistry& ports) : m_doc(doc), m_ports(ports) {}

bool TotalsReader::DeviceAnswers(CTarn3Doc& doc, PortRegistry& ports)
{
    if (DeviceConnection(doc, ports).Identify(true) >= CTarn3Doc::Identified)
        return true;
    doc.ui().MessageBox(kNotResponding);
    return false;
}

std::string TotalsReader::valueFrom(const std::string& answer, std::size_t at)
{
    return answer.size() > at ? answer.substr(at) : std::string();
}

void TotalsReader::changed()
{
    if (m_listener)
        m_listener();
}

void TotalsReader::setStatus(const std::string& text)
{
    m_status = text;
    changed();
}

std::optional<std::string> TotalsReader::QueryTotals(const std::string& command, int address)
{
    ComProtocol* port = m_ports.GetPort(m_doc.Port());
    if (!port)
        return std::nullopt;
    const TextReply reply = port->Exchange(address, command);
    if (reply.Accepted())
        return reply.text;
    if (reply.Rejected()) {
        m_rejections.push_back(Format("%s at address %d: NO%02u %s", command.c_str(), address,
                                      unsigned(reply.deviceError), DeviceErrors::Text(reply.deviceError).c_str()));
        // Lined up with the value of an answer: "PV CF 020" reads "NOxx", "VT R P1" "  NOxx".
        return Format("         NO%02u", unsigned(reply.deviceError));
    }
    // A cancel that broke off the wait (Ctrl+C) is no communications error.
    if (reply.status != CommStatus::Interrupted && !(m_progress && m_progress->Cancelled()))
        port->ReportError(nullptr, MsgButtons::OkCancel);
    return std::nullopt;
}

bool TotalsReader::aborted()
{
    setStatus(m_progress && m_progress->Cancelled() ? kCancelled : kCommFailed);
    return false;
}

bool TotalsReader::cancelled(Progress& progress)
{
    if (m_pump)
        return !m_pump->Step();
    progress.PeekAndPump();
    return progress.Cancelled();
}

TransferOutcome TotalsReader::stop(TransferOutcome outcome, const char* status)
{
    setStatus(status);
    return outcome;
}

std::optional<std::vector<int>> TotalsReader::productCounts()
{
    DeviceConnection connection(m_doc, m_ports);
    std::vector<int> counts(std::size_t(std::clamp(m_doc.Arms(), 0, CTarn3Doc::kArms)), 0);
    for (int arm = int(counts.size()) - 1; arm >= 0; --arm) {
        auto n = connection.QueryMeterCount(arm);
        if (!n)
            return std::nullopt;
        // No arm has more products than the controller has (a bad answer must not make
        // the read ask for more).
        counts[std::size_t(arm)] = std::clamp(*n, 0, m_doc.Products());
    }
    return counts;
}

void TotalsReader::restoreAddress()
{
    if (ComProtocol* port = m_ports.GetPort(m_doc.Port()); port && ComProtocol::ValidAddress(m_doc.BaseAddress()))
        port->m_opts.address = std::uint8_t(m_doc.BaseAddress());
}

TransferOutcome TotalsReader::Read(Progress& progress)
{
    WaitCursor wait(m_doc.ui());
    m_progress = &progress;
    // The window's events are handled while each query is on the line.
    std::optional<LinePump> pump;
    if (ComProtocol* port = m_ports.GetPort(m_doc.Port()))
        m_pump = &pump.emplace(*port, &progress);
    const TransferOutcome outcome = readAll(progress);
    m_pump = nullptr;
    m_progress = nullptr;
    // Whatever the end, the port talks to arm 1 again, as before the read.
    restoreAddress();
    return outcome;
}

TransferOutcome TotalsReader::readAll(Progress& progress)
{
    m_lists = TotalsLists::Empty();
    m_rejections.clear();
    progress.SetCaption(kProgressCaption);
    setStatus(kReading);
    progress.SetText(m_status);

    const auto products = productCounts();
    if (!products) {
        aborted();
        return progress.Cancelled() ? TransferOutcome::Cancelled : TransferOutcome::Failed;
    }
    // The bar counts every totalizer query: the products of the arms that are read, every
    // additive the document allows and every recipe.
    int productQueries = 0;
    for (std::size_t arm = 0; arm < products->size(); ++arm)
        if (m_doc.ArmAddress(int(arm)) != 0)
            productQueries += (*products)[arm] * kTypes;
    progress.SetRange(0, productQueries + m_doc.Additives() + m_doc.Recipes() * kTypes, 1);
    progress.SetPos(0);

    for (int arm = int(products->size()) - 1; arm >= 0; --arm) {
        const int count = (*products)[std::size_t(arm)];
        if (count == 0 || m_doc.ArmAddress(arm) == 0)
            continue;
        if (!readArm(arm, count, progress))
            return progress.Cancelled() ? TransferOutcome::Cancelled : TransferOutcome::Failed;
    }
    if (!readAdditives(*products, progress) || !readRecipes(progress))
        return progress.Cancelled() ? TransferOutcome::Cancelled : TransferOutcome::Failed;
    return stop(TransferOutcome::Complete, kDone);
}

bool TotalsReader::readTypes(TotalsList& list, std::size_t row, int address,
                             const std::function<std::string(char)>& command, Sums* sums, Progress& progress)
{
    for (int t = 0; t < kTypes; ++t) {
        if (cancelled(progress)) {
            setStatus(kCancelled);
            return false;
        }
        auto answer = QueryTotals(command(kVolumeTypes[std::size_t(t)].letter), address);
        if (!answer)
            return aborted();
        const std::string value = valueFrom(*answer, kVtValueAt);
        const double number = LeadingNumber::ToDouble(value);
        list.rows[row][std::size_t(1 + t)] = value;
        if (sums)
            (*sums)[std::size_t(t)] += number;
        progress.StepIt();
        if (number == 0) {
            // A totalizer that never moved has no other volume either: its answer stands for
            // the remaining types, which are not asked.
            for (int rest = t + 1; rest < kTypes; ++rest)
                list.rows[row][std::size_t(1 + rest)] = value;
            progress.OffsetPos(kTypes - 1 - t);
            changed();
            return true;
        }
        changed();
    }
    return true;
}

bool TotalsReader::readArm(int arm, int products, Progress& progress)
{
    const int address = m_doc.ArmAddress(arm);
    setStatus(kReadingProducts);
    progress.SetText(m_status);
    TotalsList& list = m_lists.products;
    Sums sums{};
    for (int p = 1; p <= products; ++p) {
        auto name = QueryTotals(Format("PV P%d 101", p), address);
        if (!name)
            return aborted();
        // This arm's rows go to the top: arms are read from the last, so arm 1 ends first.
        const std::size_t row = std::size_t(p - 1);
        list.rows.insert(list.rows.begin() + std::ptrdiff_t(row), list.EmptyRow());
        list.rows[row][0] = valueFrom(*name, kPvValueAt);
        changed();
        if (!readTypes(
                list, row, address, [p](char type) { return Format("VT %c P%d", type, p); }, &sums, progress))
            return false;
    }
    std::size_t next = std::size_t(products);
    if (products > 1) {
        list.rows.insert(list.rows.begin() + std::ptrdiff_t(next++),
                         std::vector<std::string>(list.columns.size(), "--------"));
        std::vector<std::string> total = list.EmptyRow();
        total[0] = Format("Arm %d Total:", arm + 1);
        for (int t = 0; t < kTypes; ++t)
            total[std::size_t(1 + t)] = Format("%0.0f", sums[std::size_t(t)]);
        list.rows.insert(list.rows.begin() + std::ptrdiff_t(next), total);
    }
    std::vector<std::string> heading = list.EmptyRow();
    heading[0] = Format("Arm %d - ", arm + 1);
    list.rows.insert(list.rows.begin(), heading);
    if (arm > 0) {
        std::vector<std::string> blank = list.EmptyRow();
        blank[0] = "   ";
        list.rows.insert(list.rows.begin(), blank);
    }
    changed();
    return true;
}

bool TotalsReader::readAdditives(const std::vector<int>& products, Progress& progress)
{
    setStatus(kReadingAdditives);
    progress.SetText(m_status);
    const int base = m_doc.BaseAddress();
    auto answer = QueryTotals("PV CF 020", base);
    if (!answer)
        return aborted();
    // A controller has at most as many injectors as the document allows; a larger answer is
    // not believed beyond that.
    const int count = std::clamp(LeadingNumber::ToInt(valueFrom(*answer, kPvValueAt)), 0, m_doc.Additives());
    progress.OffsetPos(m_doc.Additives() - count);
    std::vector<int> addresses;
    for (std::size_t arm = 0; arm < products.size(); ++arm) {
        if (m_doc.ArmAddress(int(arm)) == 0 || products[arm] == 0)
            break;
        addresses.push_back(m_doc.ArmAddress(int(arm)));
    }
    if (addresses.empty())
        addresses.push_back(base); // the controller counts no arm: its own address answers
    TotalsList& list = m_lists.additives;
    for (int a = 1; a <= count; ++a) {
        std::vector<std::string> row = list.EmptyRow();
        row[0] = Format("Additive %d", a);
        list.rows.push_back(row);
        changed();
        if (cancelled(progress)) {
            setStatus(kCancelled);
            return false;
        }
        // An injector sits on one arm: the arms are asked in order until one does not reject
        // it. Only the arms the controller has (with products) are asked, and an arm without
        // an address ends the search.
        std::string last;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const std::size_t rejectedBefore = m_rejections.size();
            auto reply = QueryTotals(Format("VT A%02d", a), addresses[i]);
            if (!reply)
                return aborted();
            last = *reply;
            if (m_rejections.size() == rejectedBefore)
                break;
            // An arm that does not carry the additive is no failure of the read; only the
            // last arm's rejection, whose code stands in the list, is.
            if (i + 1 < addresses.size())
                m_rejections.pop_back();
        }
        list.rows.back()[1] = valueFrom(last, kVtValueAt);
        progress.StepIt();
        changed();
    }
    return true;
}

bool TotalsReader::readRecipes(Progress& progress)
{
    setStatus(kReadingRecipes);
    progress.SetText(m_status);
    TotalsList& list = m_lists.recipes;
    for (int r = 1; r <= m_doc.Recipes(); ++r) {
        if (cancelled(progress)) {
            setStatus(kCancelled);
            return false;
        }
        auto armAnswer = QueryTotals(Format("PV %02d 001", r), m_doc.BaseAddress());
        if (!armAnswer)
            return aborted();
        const int arm = LeadingNumber::ToInt(valueFrom(*armAnswer, kPvValueAt)); // 1-based, 0 = not used
        const int address = arm >= 1 && arm <= CTarn3Doc::kArms ? m_doc.ArmAddress(arm - 1) : 0;
        if (address == 0) {
            progress.OffsetPos(kTypes);
            continue;
        }
        auto name = QueryTotals(Format("PV %02d 002", r), address);
        if (!name)
            return aborted();
        list.rows.push_back(list.EmptyRow());
        list.rows.back()[0] = valueFrom(*name, kPvValueAt);
        changed();
        if (!readTypes(
                list, list.rows.size() - 1, address, [r](char type) { return Format("VT %c %02d", type, r); }, nullptr,
                progress))
            return false;
    }
    return true;
}

} // namespace velquist
