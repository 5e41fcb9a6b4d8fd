#include "transfer/EquationTransfer.h"

#include "bytes/ByteWriter.h"
#include "equations/CEquationDoc.h"
#include "equations/EquationImage.h"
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
    k.readCode = 0x0412;
    k.writeCode = 0x0413;
    k.maxImage = 65000;
    k.imageName = "equation set";
    // Writing programs the controller (it ends with "LO"), so it asks for full access;
    // reading does not.
    k.writeNeedsFullAccess = true;
    // The controller's own caption for every image read.
    k.readCaption = "Reading Report...";
    k.initiateReadFailed = "Error initiating Read - ";
    k.blockReadFailed = "Error during read - ";
    k.allocationFailed = "Unable to allocate sufficient memory for this operation!";
    k.crcMismatch = "CRC of returned equation set does not match expected value.";
    k.writeCaption = "Downloading Equation...";
    k.initiateWriteFailed = "Unable to initiate download - ";
    k.finalReplyFailed = "Error in response to final packet - ";
    return k;
}

} // namespace

const ImageTransferKind& EquationTransfer::Kind()
{
    static const ImageTransferKind kind = makeKind();
    return kind;
}

TransferOutcome EquationTransfer::DumpToDevice(const CEquationDoc& doc, Progress& progress)
{
    if (doc.Lines().empty()) {
        m_ui.MessageBox("No Entries Defined. Nothing to download.");
        return TransferOutcome::Refused;
    }
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), true);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    // Built afresh for every download, so its constant tables start empty whatever became of
    // the last one.
    std::string refusal;
    const std::optional<EquationDownloadImage> image = BuildEquationImage(doc, refusal);
    if (!image) {
        m_ui.MessageBox(refusal);
        return TransferOutcome::Refused;
    }

    PacketWriter writer(*target.port, target.address, Kind(), progress);
    const std::vector<std::uint8_t> head = writer.Head();
    TransferOutcome outcome = writer.Begin(image->totalSize);
    if (outcome != TransferOutcome::Complete)
        return outcome;

    ByteWriter headerHead;
    headerHead.bytes(head);
    headerHead.u16be(0);
    headerHead.u16be(image->totalSize);
    outcome = writer.Send(headerHead.data(), image->header, "Error writing data - ");
    for (std::size_t i = 0; i < image->lines.size() && outcome == TransferOutcome::Complete; ++i)
        outcome = writer.Send(head, image->lines[i], "Error downloading equation line - ");
    if (outcome == TransferOutcome::Complete)
        outcome = writer.Send(head, image->endRecord, "Error downloading final equation line - ");
    if (outcome == TransferOutcome::Complete)
        outcome = writer.Send(head, image->constants, "Error sending constant tables - ");
    if (outcome == TransferOutcome::Complete) {
        // "SV " 00 and the CRC, the 00 being the image's last byte.
        const std::uint8_t finalHead[] = {'S', 'V', ' '};
        const std::uint8_t last[] = {0x00};
        outcome = writer.Finish(finalHead, last);
    }
    if (outcome != TransferOutcome::Complete)
        return outcome;
    writer.EndProgramming();
    return TransferOutcome::Complete;
}

TransferOutcome EquationTransfer::ReadFromDevice(CEquationDoc& doc, Progress& progress)
{
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), false);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    std::vector<std::uint8_t> image;
    const TransferOutcome outcome = BlockReader(*target.port, target.address, Kind(), m_ui, progress).Read(image);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    std::string message;
    int unknownRegisters = 0;
    if (!ParseEquationImage(image, doc, message, &unknownRegisters)) {
        m_ui.MessageBox(message);
        return TransferOutcome::Failed;
    }
    // Each register the catalogue does not know was named as it was decoded and read as 0:
    // the set is not what the controller holds.
    return unknownRegisters == 0 ? TransferOutcome::Complete : TransferOutcome::Failed;
}

} // namespace velquist
