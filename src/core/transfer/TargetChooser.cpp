/*
 * Picks the configuration document a binary transfer goes to and checks it before handing out a
 * port. ChooseConfiguration returns the only open document directly, or otherwise asks the person,
 * showing one line per document. ForImage runs the device check, opens the binary protocol on that
 * port and, when the kind asks, compares model and revision. Whenever a check fails, it returns a
 * Binary that keeps the chosen document but has no port.
 */
#include "transfer/TargetChooser.h"

#include "Version.h"
#include "comm/MiniProtocol.h"
#include "document/CTarn3Doc.h"
#include "text/Format.h"
#include "transfer/DeviceConnection.h"
#include "transfer/ImageTransferKind.h"
#include "ui/Ui.h"

#include <cmath>

namespace velquist {

namespace {

constexpr std::size_t kTitleWidth = 12;

// The first `n` characters of a UTF-8 text, padded with blanks to `n` characters.
std::string fitCharacters(const std::string& text, std::size_t n)
{
    std::string out;
    std::size_t count = 0;
    // count counts characters, not bytes, and the lead byte decides the length: from 0xF0 four
    // bytes, from 0xE0 three, from 0xC0 two, otherwise one. For example, "Größe" is 5 characters
    // in 7 bytes.
    for (std::size_t i = 0; i < text.size() && count < n; ++count) {
        std::size_t len = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            len = 4;
        else if (lead >= 0xE0)
            len = 3;
        else if (lead >= 0xC0)
            len = 2;
        out.append(text, i, len);
        i += len;
    }
    // count never exceeds n, so the padding cannot underflow; a 4-character title with n of 12
    // gets 8 blanks.
    out.append(n - count, ' ');
    return out;
}

} // namespace

std::string TargetChooser::ChooserLine(const CTarn3Doc& doc)
{
    return fitCharacters(doc.Title(), kTitleWidth) + Format(" \t\t(Com%d,  Address %d)", doc.Port(), doc.BaseAddress());
}

CTarn3Doc* TargetChooser::ChooseConfiguration()
{
    if (m_open.empty())
        return nullptr;
    if (m_open.size() == 1)
        return m_open.front();
    std::vector<std::string> lines;
    for (const CTarn3Doc* doc : m_open)
        lines.push_back(ChooserLine(*doc));
    const auto chosen = m_ui.ChooseFromList(kListTitle, lines);
    // A cancelled choice or an index past the list gives null, the same as when none is open.
    return chosen && *chosen < m_open.size() ? m_open[*chosen] : nullptr;
}

TargetChooser::Binary TargetChooser::ForImage(const ImageTransferKind& kind, bool writing)
{
    CTarn3Doc* doc = ChooseConfiguration();
    if (!doc)
        return {};
    // refused keeps doc so that the caller can tell a failed check from no choice at all.
    const Binary refused{nullptr, 0, doc};
    const TransferTarget target =
        TransferTarget::GetTransferPort(*doc, m_ports, writing ? kind.writeNeedsFullAccess : kind.readNeedsFullAccess);
    if (!target)
        return refused;
    MiniProtocol* port = MiniProtocol::ForBinary(target.port, m_ui);
    if (!port)
        return refused;
    if (kind.sameModelRevision) {
        const float revision = DeviceConnection(*doc, m_ports).QueryRevision();
        // The revision is a float, so it is compared within 0.001. The kind's sameModelRevision
        // text is both the switch for this check and the message shown.
        if (doc->Model() != CTarn3Doc::kControllerModel || std::fabs(revision - kProgramRevision) > 0.001f) {
            m_ui.MessageBox(kind.sameModelRevision);
            return refused;
        }
    }
    return {port, target.address, doc};
}

} // namespace velquist
