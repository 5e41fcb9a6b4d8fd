/*
 * Queries the controller one definition at a time over a binary Minicomputer port and writes the
 * collected records to the file only after every request is answered. Both builds follow the same
 * path: port() finds or opens COM1, a Session guard holds a port reference for the build,
 * request() sends each query with its retry loop, ParseDefinition decodes the reply, and FileIo
 * writes the bytes at the end. Cancel is checked once per group or section and again inside
 * request().
 */
#include "transfer/DefinitionBuilder.h"

#include "bytes/ByteReader.h"
#include "bytes/ByteWriter.h"
#include "comm/CommStatus.h"
#include "comm/MiniProtocol.h"
#include "comm/PortRegistry.h"
#include "model/CDirectory.h"
#include "model/CParam.h"
#include "model/s_TV3_static_file_rec.h"
#include "platform/FileIo.h"
#include "text/Format.h"
#include "ui/Progress.h"
#include "ui/Ui.h"

#include <cstring>

namespace velquist {

namespace {

// Reads a NUL-terminated text; at the end of the data the text simply ends.
std::string takeText(std::span<const std::uint8_t> data, std::size_t& pos)
{
    // Scans to the next 0 byte or the end; pos then skips the terminator but never passes
    // data.size(). Example: "ab\0cd" from 0 gives "ab" with pos 3, then "cd" with pos min(6,5) =
    // 5, and any later text is empty.
    std::size_t end = pos;
    while (end < data.size() && data[end] != 0)
        ++end;
    std::string text(data.begin() + std::ptrdiff_t(pos), data.begin() + std::ptrdiff_t(end));
    pos = std::min(end + 1, data.size());
    return text;
}

// Cuts the "{X" suffixes off a definition name and turns them into flag bits.
std::uint16_t takeSuffixFlags(std::string& name)
{
    // Each "{" followed by a known letter adds that letter's flag, unknown letters are ignored,
    // and the name is cut at the first brace. Example: "Flow{R{O" gives kRatio | kReadOnly and the
    // name "Flow".
    const std::size_t brace = name.find('{');
    if (brace == std::string::npos)
        return 0;
    std::uint16_t flags = 0;
    for (std::size_t i = brace; i + 1 < name.size(); ++i) {
        if (name[i] != '{')
            continue;
        switch (name[i + 1]) {
        case 'B': flags |= CParam::kBlending; break;
        case 'H': flags |= CParam::kHybrid; break;
        case 'O': flags |= CParam::kReadOnly; break;
        case 'R': flags |= CParam::kRatio; break;
        case 'S': flags |= CParam::kSequential; break;
        case 'U': flags |= CParam::kUnloading; break;
        default: break;
        }
    }
    name.resize(brace);
    return flags;
}

// Releases the port reference when the build leaves by any path, but only when held was set after
// AddPortRef.
struct Session {
    PortRegistry& ports;
    bool held = false;
    ~Session()
    {
        if (held)
            ports.ReleasePort(DefinitionBuilder::kPort);
    }
};

} // namespace

std::optional<CParam> DefinitionBuilder::ParseDefinition(std::span<const std::uint8_t> data, std::uint16_t code)
{
    ByteReader in(data);
    CParam p;
    std::uint8_t unused = 0;
    // The fixed part is 16 bytes: six single bytes (two skipped), two big-endian floats, then
    // width and precision; any shortfall makes in.ok() false.
    in.u8(p.type);
    in.u8(p.group);
    in.u8(p.ordinal);
    in.u8(unused);
    in.u8(unused);
    in.u8(p.elements);
    in.f32be(p.minimum);
    in.f32be(p.maximum);
    in.u8(p.width);
    in.u8(p.precision);
    if (!in.ok())
        return std::nullopt;
    p.code = code;
    std::size_t pos = in.position();
    p.format = takeText(data, pos);
    p.name = takeText(data, pos);
    p.flags = takeSuffixFlags(p.name);
    p.description = takeText(data, pos);
    // More than two bytes left after the description means option texts follow; a text past the
    // end is stored empty, so the list still gets count entries.
    if (data.size() - pos > 2) {
        p.flags |= CParam::kHasOptions;
        // The declared count, but never more texts than the data can hold.
        const std::size_t count = std::min<std::size_t>(std::size_t(p.OptionCount()), data.size());
        for (std::size_t i = 0; i < count; ++i)
            p.options.push_back(pos < data.size() ? takeText(data, pos) : std::string());
    }
    return p;
}

MiniProtocol* DefinitionBuilder::port()
{
    // Opens COM1 in the Minicomputer protocol only when the registry has no port for it; a failed
    // open returns null.
    if (!m_ports.GetPort(kPort) && !m_ports.OpenPort(kPort, true, nullptr))
        return nullptr;
    if (MiniProtocol* mini = MiniProtocol::ForBinary(m_ports.GetPort(kPort), m_ui))
        return mini;
    // Refused: a port in the Terminal protocol is left to the documents using it, one that
    // only this build opened is closed again.
    if (m_ports.UserCount(kPort) == 0)
        m_ports.ClosePort(kPort);
    return nullptr;
}

int DefinitionBuilder::request(MiniProtocol& port, std::span<const std::uint8_t> req, std::uint16_t code,
                               std::optional<CParam>& out, Progress* progress)
{
    BinaryReply reply = port.ExchangeBinary(kPort, req);
    for (;;) {
        // An accepted reply too short to parse falls through with a protocol error, so it gets the
        // same cancel check and question as a failed exchange.
        if (reply.Rejected())
            return 0; // the controller has no such item
        if (reply.Accepted()) {
            out = ParseDefinition(reply.data, code);
            if (out)
                return 1;
            port.m_lastError = CommStatus::ProtocolError; // too short for a definition
        }
        if (reply.status == CommStatus::Interrupted || (progress && progress->Cancelled()))
            return -1;
        // Only Retry goes on; a request that never went out offers just Ok, so it always ends the
        // build.
        if (port.ReportError(nullptr, reply.sent ? MsgButtons::RetryCancel : MsgButtons::Ok) != MsgResult::Retry)
            return -1;
        // A reply that is only late answers this request: wait for it once before sending again.
        if (reply.status == CommStatus::Timeout) {
            reply = port.AwaitBinaryReply();
            if (reply.Accepted() || reply.Rejected())
                continue;
        }
        reply = port.ExchangeBinary(kPort, req);
    }
}

bool DefinitionBuilder::BuildCatalogue(const std::filesystem::path& file, Progress* progress)
{
    Session session{m_ports};
    MiniProtocol* mini = port();
    if (!mini)
        return false;
    // held is set only when this call took the count to 1, so the Session releases just that
    // reference.
    session.held = m_ports.AddPortRef(kPort) == 1;
    if (progress)
        progress->SetRange(0, 39, 1);

    ByteWriter records;
    for (std::uint16_t group = 0; group < 39; ++group) {
        if (progress) {
            progress->SetText(Format("Reading data items of group %d", int(group)));
            progress->SetPos(group);
            progress->PeekAndPump(true, true);
            if (progress->Cancelled())
                return false;
        }
        for (std::uint16_t hundreds = 0; hundreds < 10; ++hundreds) {
            for (std::uint16_t item = 0; item < 100; ++item) {
                ByteWriter req;
                req.chars("SV ");
                req.u8(0x04);
                req.u8(0x14);
                req.u16be(hundreds);
                req.u16be(group);
                req.u16be(item);
                std::optional<CParam> def;
                // The code joins hundreds and item: hundreds 3 with item 42 gives 342.
                const int r = request(*mini, req.data(), std::uint16_t(hundreds * 100 + item), def, progress);
                if (r < 0)
                    return false;
                if (progress)
                    progress->SetPos(group); // a step forward: a later failure is a new one
                if (r == 0)
                    break; // the rest of this hundred does not exist
                s_TV3_static_file_rec::Write(records, *def);
            }
        }
    }
    std::string error;
    // Records exist only in memory until here, so any earlier return writes no file.
    if (!FileIo::WriteAtomically(file, records.data(), &error)) {
        m_ui.MessageBox(error);
        return false;
    }
    return true;
}

bool DefinitionBuilder::BuildDirectory(int directoryType, const std::filesystem::path& file, Progress* progress)
{
    Session session{m_ports};
    MiniProtocol* mini = port();
    if (!mini)
        return false;
    session.held = m_ports.AddPortRef(kPort) == 1;

    // System codes below 100 are asked last (section 10), so its file lists them after the
    // 800 codes; the recipe directory has one section.
    const int first = directoryType == CDirectory::System ? 1 : 0;
    // System runs sections 1..10, whose section % 10 gives 1..9 then 0, so codes 0..99 are asked
    // last; Recipe runs only section 0; other types run 0..9.
    const int end = directoryType == CDirectory::System ? 11 : directoryType == CDirectory::Recipe ? 1 : 10;
    if (progress)
        progress->SetRange(first, end, 1);

    ByteWriter records;
    for (int section = first; section < end; ++section) {
        if (progress) {
            progress->SetText(
                Format("Reading %s definitions, codes %d00", CDirectory::ShapeOf(directoryType).name, section % 10));
            progress->SetPos(section);
            progress->PeekAndPump(true, true);
            if (progress->Cancelled())
                return false;
        }
        // Unlike the catalogue, a rejected code does not end the section: all 100 codes are asked
        // and only the answered ones are written.
        for (std::uint16_t code = 0; code < 100; ++code) {
            ByteWriter req;
            req.chars("SV ");
            req.u8(0x04);
            req.u8(0x15);
            req.u16be(std::uint16_t(directoryType));
            req.u8(0);
            req.u8(0);
            req.u8(0);
            req.u8(std::uint8_t(section % 10));
            req.u16be(code);
            std::optional<CParam> def;
            // Example: section 10 with code 5 gives code 5; section 3 with code 42 gives 342.
            const int r = request(*mini, req.data(), std::uint16_t((section % 10) * 100 + code), def, progress);
            if (r < 0)
                return false;
            if (progress)
                progress->SetPos(section); // a step forward: a later failure is a new one
            if (r > 0)
                s_TV3_static_file_rec::Write(records, *def);
        }
    }
    std::string error;
    if (!FileIo::WriteAtomically(file, records.data(), &error)) {
        m_ui.MessageBox(error);
        return false;
    }
    return true;
}

} // namespace velquist
