#pragma once

#include "retrieval/TotalsLists.h"
#include "ui/TransferOutcome.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velquist {

class CTarn3Doc;
class LinePump;
class PortRegistry;
class Progress;

// Reads a controller's nonresettable totals with text commands into three lists: per
// product of every arm ("VT <type> P<n>", with a separator and the arm's sums when it has
// several products), per additive ("VT A<nn>", asked of the arms in turn until one carries
// it) and per recipe ("VT <type> <nn>", asked of the arm that uses it). Five volume types a
// totalizer; a total of 0 is asked once and stands for all five. A rejected query is no
// failure: its "NOxx" stands where the value would. A cancel or a communications failure
// stops the read and keeps the rows read so far.
class TotalsReader {
public:
    static constexpr const char* kProgressCaption = "Reading Totals";
    static constexpr const char* kReading = "Reading totalizers....";
    static constexpr const char* kReadingProducts = "Reading product totalizers....";
    static constexpr const char* kReadingAdditives = "Reading additive totalizers....";
    static constexpr const char* kReadingRecipes = "Reading recipe totalizers....";
    static constexpr const char* kCancelled = "Read Aborted by User";
    static constexpr const char* kCommFailed = "Read Aborted due to communications error";
    static constexpr const char* kDone = "Values read successfully";
    static constexpr const char* kNotResponding = "Tarnvale III not responding";

    // Where the value of an answer starts: answers echo the command and a blank.
    static constexpr std::size_t kPvValueAt = 9;
    static constexpr std::size_t kVtValueAt = 7;

    TotalsReader(CTarn3Doc& doc, PortRegistry& ports);

    // The device check before the window opens: true when the controller answers, else
    // false after "Tarnvale III not responding".
    static bool DeviceAnswers(CTarn3Doc& doc, PortRegistry& ports);

    // Told after every change of the lists or the status text.
    void SetListener(std::function<void()> listener) { m_listener = std::move(listener); }

    // The whole read, from fresh lists: Complete, Cancelled or Failed (communications).
    TransferOutcome Read(Progress& progress);

    // One exchange with the device at `address`: the answer; a rejection as nine blanks and
    // "NOxx" so that it stands where a value would; nothing after the port's error box when
    // the document has no open port, the command could not be sent or no valid answer came.
    std::optional<std::string> QueryTotals(const std::string& command, int address);

    const TotalsLists& Lists() const { return m_lists; }
    const std::string& Status() const { return m_status; }
    // The rejected queries whose answer stands in a list ("VT R P2 at arm 1: NO30
    // Product/Recipe/Additive Not Assigned"), in order.
    const std::vector<std::string>& Rejections() const { return m_rejections; }

private:
    using Sums = std::array<double, kVolumeTypes.size()>;

    // The text of an answer from `at` (empty when it is shorter).
    static std::string valueFrom(const std::string& answer, std::size_t at);
    void setStatus(const std::string& text);
    void changed();
    // Products of each arm (0-based) as the controller counts them; nothing on a failure.
    std::optional<std::vector<int>> productCounts();
    // The five types of one row of `list`: `command` builds the query from the type letter.
    // Adds each value to `sums` when given. False (with the status set) on a cancel or a
    // failure.
    bool readTypes(TotalsList& list, std::size_t row, int address, const std::function<std::string(char)>& command,
                   Sums* sums, Progress& progress);
    bool readArm(int arm, int products, Progress& progress);
    bool readAdditives(const std::vector<int>& products, Progress& progress);
    bool readRecipes(Progress& progress);
    TransferOutcome readAll(Progress& progress);
    void restoreAddress();
    bool cancelled(Progress& progress);
    TransferOutcome stop(TransferOutcome outcome, const char* status);
    // Ends a step that got no answer: "Read Aborted by User" when the person cancelled (the
    // wait was broken off), else the communications error. Returns false.
    bool aborted();

    CTarn3Doc& m_doc;
    PortRegistry& m_ports;
    TotalsLists m_lists = TotalsLists::Empty();
    std::string m_status;
    std::vector<std::string> m_rejections;
    std::function<void()> m_listener;
    Progress* m_progress = nullptr; // while a read runs
    LinePump* m_pump = nullptr;     // the progress window's pump on the line, while a read runs
};

} // namespace velquist
