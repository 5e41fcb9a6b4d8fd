#include "transfer/TranslationTransfer.h"

#include "bytes/ByteWriter.h"
#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "text/Format.h"
#include "transfer/BlockReader.h"
#include "transfer/PacketWriter.h"
#include "transfer/TargetChooser.h"
#include "translations/CTranslation.h"
#include "translations/DefaultLiterals.h"
#include "translations/TranslationImage.h"
#include "ui/Ui.h"

#include <vector>

namespace velquist {

namespace {

ImageTransferKind makeKind()
{
    ImageTransferKind k;
    k.readCode = 0x0410;
    k.writeCode = 0x0411;
    k.maxImage = 65000;
    k.imageName = "translation";
    // The literal numbering is the firmware's: only a controller of this revision reads it
    // the same way. Writing programs the controller (it ends with "LO").
    k.sameModelRevision = "Translation read/dump requires Velquist and Tarnvale III be the same type/revision.";
    k.writeNeedsFullAccess = true;
    k.readCaption = "Reading Translation...";
    k.initiateReadFailed = "Error initiating read - ";
    k.blockReadFailed = "Error in transfer - ";
    k.allocationFailed = "Unable to allocate buffer for transaction data";
    k.crcMismatch = "CRC of returned translation does not match expected value.";
    k.pumpAfterCrc = true;
    k.writeCaption = "Downloading Translation...";
    k.initiateWriteFailed = "Unable to initiate transfer - ";
    k.finalReplyFailed = "Error downloading translation - ";
    k.retryFinalOnTimeout = true;
    return k;
}

} // namespace

const ImageTransferKind& TranslationTransfer::Kind()
{
    static const ImageTransferKind kind = makeKind();
    return kind;
}

TransferOutcome TranslationTransfer::DumpToDevice(const CTranslation& doc, Progress& progress)
{
    const std::vector<std::uint8_t> image = TranslationImage::Build(doc);
    if (image.size() == TranslationImage::kEmptyImageSize) {
        m_ui.MessageBox(kNothingToSend);
        return TransferOutcome::Refused;
    }
    std::optional<std::string> refusal = TranslationImage::Refusal(doc);
    if (!refusal && image.size() > Kind().maxImage)
        refusal = Format("The translation is %d bytes long; the Tarnvale III holds at most %d bytes.",
                         int(image.size()), int(Kind().maxImage));
    if (refusal) {
        m_ui.MessageBox(*refusal);
        return TransferOutcome::Refused;
    }
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), true);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;

    PacketWriter writer(*target.port, target.address, Kind(), progress);
    const std::vector<std::uint8_t> head = writer.Head();
    TransferOutcome outcome = writer.Begin(int(image.size()));
    if (outcome != TransferOutcome::Complete)
        return outcome;

    // The first block's head also announces the length, which the CRC does not cover.
    ByteWriter firstHead;
    firstHead.bytes(head);
    firstHead.u32be(std::uint32_t(image.size()));
    std::vector<std::uint8_t> blockHead = firstHead.take();
    std::vector<std::uint8_t> block = TranslationImage::Header(doc);
    for (std::size_t i = 0; i < DefaultLiterals::kLiterals; ++i) {
        const std::string& text = doc.Text(i);
        // A block is sent when the next text and its terminator would not fit: blocks never
        // split a text.
        if (blockHead.size() + block.size() + text.size() + 1 > kBlockLimit) {
            outcome = writer.Send(blockHead, block, kBlockFailed);
            if (outcome != TransferOutcome::Complete)
                return outcome;
            blockHead = head;
            block.clear();
        }
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
    }
    // The extra 0 byte ends the image; the CRC follows it in the same block.
    block.push_back(0);
    outcome = writer.Finish(blockHead, block);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    writer.EndProgramming();
    return TransferOutcome::Complete;
}

TransferOutcome TranslationTransfer::ReadFromDevice(CTranslation& doc, Progress& progress)
{
    const TargetChooser::Binary target = m_chooser.ForImage(Kind(), false);
    if (!target) // nothing to go to, or a check failed after its message
        return target.doc ? TransferOutcome::Failed : TransferOutcome::Nothing;
    std::vector<std::uint8_t> image;
    const TransferOutcome outcome = BlockReader(*target.port, target.address, Kind(), m_ui, progress).Read(image);
    if (outcome != TransferOutcome::Complete)
        return outcome;
    std::optional<TranslationImage::Content> content = TranslationImage::Parse(image);
    if (!content) {
        // An image that does not hold every literal is not a translation of this firmware.
        target.port->m_lastError = CommStatus::ProtocolError;
        target.port->ReportError(Kind().blockReadFailed, MsgButtons::OkCancel);
        return TransferOutcome::Failed;
    }
    doc.SetName(content->name);
    doc.SetCharacterSet(content->characterSet);
    doc.Texts().resize(std::max(doc.Texts().size(), CTranslation::kTextCount));
    for (std::size_t i = 0; i < content->texts.size(); ++i)
        doc.Texts()[i] = std::move(content->texts[i]);
    return TransferOutcome::Complete;
}

} // namespace velquist
