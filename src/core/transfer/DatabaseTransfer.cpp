#include "transfer/DatabaseTransfer.h"

#include "bytes/ByteWriter.h"
#include "database/CDatabase.h"
#include "database/DatabaseImage.h"
#include "transfer/BlockReader.h"
#include "transfer/PacketWriter.h"
#include "transfer/TargetChooser.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <vector>

namespace velquist {

namespace {

ImageTransferKind makeKind()
{
    ImageTransferKind k;
    k.readCode = 0x0418;
    k.writeCode = 0x0419;
    k.maxImage = 65000; // the program's buffer for the database
    k.imageName = "driver database";
    // Writing programs the controller (it ends with "LO"); reading does not. The database
    // does not depend on the firmware: no model or revision check.
    k.writeNeedsFullAccess = true;
    k.readCaption = "Reading Database...";
    k.initiateReadFailed = "Error initiating read - ";
    k.blockReadFailed = "Error in transfer - ";
    k.allocationFailed = "Unable to allocate buffer for database data";
    k.crcMismatch = "CRC of returned database does not match expected value.";
    k.pumpAfterCrc = true;
    k.writeCaption = "Downloading Database...";
    k.initiateWriteFailed = "Unable to initiate transfer - ";
    k.finalReplyFailed = "Error downloading database - ";
    k.retryFinalOnTimeout = true;
    return k;
}

constexpr const char* kBlockFailed = "Error sending database - ";

} // namespace

const ImageTransferKind& DatabaseTransfer::Kind()
{
    static const ImageTransferKind kind = makeKind();
    return kind;
}

TransferOutcome DatabaseTransfer::DumpToDevice(const CDatabase& doc, Progress& progress)
{
    if (doc.Records().empty()) {
        m_ui.MessageBox(kNothingToSendText);
        return TransferOutcome::Refused;
    }
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), true);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;

    const std::uint32_t length = std::uint32_t(DatabaseImage::Length(doc));
    PacketWriter writer(*target.port, target.address, Kind(), progress);
    TransferOutcome outcome = writer.Begin(int(length));
    if (outcome != TransferOutcome::Complete)
        return outcome;

    // The first packet's head carries the image's length, which is not part of the image.
    ByteWriter firstHead;
    firstHead.bytes(writer.Head());
    firstHead.u32be(length);
    std::vector<std::uint8_t> head = firstHead.take();
    std::vector<std::uint8_t> data;
    for (const std::string& record : doc.Records()) {
        if (head.size() + data.size() + record.size() + 1 > kMaxPacket) {
            outcome = writer.Send(head, data, kBlockFailed);
            if (outcome != TransferOutcome::Complete)
                return outcome;
            head = writer.Head();
            data.clear();
        }
        data.insert(data.end(), record.begin(), record.end());
        data.push_back(0);
    }
    // The extra 0 byte ends the image; the CRC follows it in the same packet.
    data.push_back(0);
    outcome = writer.Finish(head, data);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    writer.EndProgramming();
    return TransferOutcome::Complete;
}

TransferOutcome DatabaseTransfer::ReadFromDevice(CDatabase& doc, Progress& progress)
{
    WaitCursor wait(m_ui);
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), false);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    std::vector<std::uint8_t> image;
    const TransferOutcome outcome = BlockReader(*target.port, target.address, Kind(), m_ui, progress).Read(image);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    std::string message;
    if (!DatabaseImage::Parse(image, doc, message)) {
        m_ui.MessageBox(message);
        return TransferOutcome::Failed;
    }
    return TransferOutcome::Complete;
}

} // namespace velquist
