/*
 * Builds the request codes and messages of a report image transfer for each report, and runs the
 * two directions of the transfer with them. Both directions first pick and check a target through
 * the chooser with report 0's kind, because those checks do not depend on the report. Only then do
 * they ask which report to use. A dump builds the image from the document, sends it packet by
 * packet until one packet does not end Complete, and then ends programming. A read fetches the
 * whole image in blocks and parses it into the document, naming any entries that did not match.
 */
#include "transfer/ReportTransfer.h"

#include "bytes/ByteWriter.h"
#include "reports/CReport.h"
#include "reports/ReportImage.h"
#include "reports/ReportSelection.h"
#include "transfer/BlockReader.h"
#include "transfer/PacketWriter.h"
#include "transfer/TargetChooser.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <array>

namespace velquist {

namespace {

ImageTransferKind makeKind(const ReportSelection::Report& report)
{
    ImageTransferKind k;
    k.readCode = report.readCode;
    k.writeCode = report.writeCode;
    // The size limit is the same for every report; only the read and write codes differ between
    // kinds.
    k.maxImage = ReportImage::kMaxImage;
    k.imageName = "report";
    // Writing programs the controller (it ends with "LO"), so it asks for full access;
    // reading does not.
    k.writeNeedsFullAccess = true;
    k.readCaption = "Reading Report...";
    k.initiateReadFailed = "Error initiating read - ";
    k.blockReadFailed = "Error occurred during read - ";
    k.allocationFailed = "Unable to allocate sufficient memory for this operation!";
    k.crcMismatch = "CRC of returned report does not match expected value.";
    k.writeCaption = "Downloading Report...";
    k.initiateWriteFailed = "Unable to initiate transfer - ";
    k.finalReplyFailed = "Error sending final packet - ";
    return k;
}

// The checks of the target do not depend on which report is chosen; the codes do.
std::optional<int> chooseReport(const ReportTransfer::Selection& select)
{
    // An empty Selection function counts as a cancel. So does an index outside ReportSelection's
    // valid range. Both give nullopt, which the callers turn into Cancelled.
    const std::optional<int> index = select ? select() : std::nullopt;
    if (!index || !ReportSelection::Valid(*index))
        return std::nullopt;
    return index;
}

} // namespace

const ImageTransferKind& ReportTransfer::Kind(int index)
{
    // Built once, on the first call, with one kind per report in the order of
    // ReportSelection::Reports().
    static const std::array<ImageTransferKind, ReportSelection::kCount> kinds = [] {
        std::array<ImageTransferKind, ReportSelection::kCount> k;
        for (int i = 0; i < ReportSelection::kCount; ++i)
            k[std::size_t(i)] = makeKind(ReportSelection::Reports()[std::size_t(i)]);
        return k;
    }();
    // An invalid index falls back to report 0's kind instead of indexing out of range; for
    // example, Kind(7) gives the same kind as Kind(0).
    return kinds[std::size_t(ReportSelection::Valid(index) ? index : 0)];
}

TransferOutcome ReportTransfer::DumpToDevice(const CReport& report, const Selection& select, Progress& progress)
{
    // Checked before anything else, so an empty report never asks the person for a configuration
    // or a report.
    if (report.GetEntries().empty()) {
        m_ui.MessageBox("No Entries Defined. Nothing to download.");
        return TransferOutcome::Refused;
    }
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(0), true);
    // target.doc is null when no configuration was open or chosen, which gives Nothing. It is set
    // when a chosen configuration failed a check whose message was already shown, which gives
    // Failed.
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    const std::optional<int> index = chooseReport(select);
    if (!index)
        return TransferOutcome::Cancelled;
    std::string refusal;
    const std::optional<ReportImage::Download> image = ReportImage::Build(report, refusal);
    if (!image) {
        m_ui.MessageBox(refusal);
        return TransferOutcome::Refused;
    }

    // The writer uses the chosen report's codes; Head() is the prefix that every later packet
    // reuses.
    PacketWriter writer(*target.port, target.address, Kind(*index), progress);
    const std::vector<std::uint8_t> head = writer.Head();
    TransferOutcome outcome = writer.Begin(int(image->totalSize));
    if (outcome != TransferOutcome::Complete)
        return outcome;
    // Only this first packet carries the total size, written as 32-bit big-endian after the head.
    ByteWriter headerHead;
    headerHead.bytes(head);
    headerHead.u32be(image->totalSize);
    outcome = writer.Send(headerHead.data(), image->header, "Error sending first report entry - ");
    // Each loop and step runs only while the outcome is still Complete, so the first refused
    // packet stops the rest: header, entries, end record, texts, final.
    for (std::size_t i = 0; i < image->entries.size() && outcome == TransferOutcome::Complete; ++i)
        outcome = writer.Send(head, image->entries[i], "Error sending report entry - ");
    if (outcome == TransferOutcome::Complete)
        outcome = writer.Send(head, image->endRecord, "Error sending last report entry - ");
    for (std::size_t i = 0; i < image->texts.size() && outcome == TransferOutcome::Complete; ++i)
        outcome = writer.Send(head, image->texts[i], "Error sending user text entries - ");
    if (outcome == TransferOutcome::Complete) {
        // "SV " + code, 00 and the CRC, the 00 being the image's last byte.
        const std::uint8_t last[] = {0x00};
        outcome = writer.Finish(head, last);
    }
    if (outcome != TransferOutcome::Complete)
        return outcome;
    // Reached only when every packet, the final one with the CRC included, ended Complete; a
    // failed dump returns without ending programming here.
    writer.EndProgramming();
    return TransferOutcome::Complete;
}

TransferOutcome ReportTransfer::ReadFromDevice(CReport& report, const Selection& select, Progress& progress)
{
    // false: the read direction uses the kind's read access flag, not the write one.
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(0), false);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    const std::optional<int> index = chooseReport(select);
    if (!index)
        return TransferOutcome::Cancelled;
    std::vector<std::uint8_t> image;
    const TransferOutcome outcome = BlockReader(*target.port, target.address, Kind(*index), m_ui, progress).Read(image);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    std::string message;
    std::vector<std::string> problems;
    // When the image cannot be parsed at all, Parse supplies the message and the outcome is
    // Failed.
    if (!ReportImage::Parse(image, report, message, problems)) {
        m_ui.MessageBox(message);
        return TransferOutcome::Failed;
    }
    // A successful parse can still report problems, one line each; they are shown together before
    // the summary line, and the outcome is Failed.
    if (problems.empty())
        return TransferOutcome::Complete;
    // The definition is not what the controller holds: say which entries lost what.
    std::string text;
    for (const std::string& p : problems)
        text += p + "\n";
    m_ui.MessageBox(text + "The report was not read completely.");
    return TransferOutcome::Failed;
}

} // namespace velquist
