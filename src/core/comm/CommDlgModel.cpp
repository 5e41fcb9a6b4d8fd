/*
 * Maps between a Dcb and the dialog's two selection indexes: the constructor derives the rate row
 * and the data/parity row from the DCB, and Apply writes the rows back into it.
 */
#include "comm/CommDlgModel.h"

#include "comm/BaudTable.h"

namespace velquist {

namespace {

constexpr std::array<CommDlgModel::DataParity, CommDlgModel::kCount> kDataParity{{
    {"7 Bits None", 7, Dcb::NoParity, Dcb::OneStopBit},
    {"7 Bits Odd ", 7, Dcb::OddParity, Dcb::OneStopBit},
    {"7 Bits Even", 7, Dcb::EvenParity, Dcb::OneStopBit},
    {"8 Bits None", 8, Dcb::NoParity, Dcb::OneStopBit},
    {"8 Bits Odd ", 8, Dcb::OddParity, Dcb::OneStopBit},
    {"8 Bits Even", 8, Dcb::EvenParity, Dcb::OneStopBit},
    {"8 Bits None (2 stop bits)", 8, Dcb::NoParity, Dcb::TwoStopBits},
}};

} // namespace

std::string CommDlgModel::Title(std::string_view portName) { return "Settings for " + std::string(portName); }

const std::array<const char*, CommDlgModel::kCount>& CommDlgModel::BaudNames()
{
    // Built once from BaudTable on the first call, so the dialog's rate names follow the table's
    // order.
    static const std::array<const char*, kCount> names = [] {
        std::array<const char*, kCount> n{};
        for (int i = 0; i < kCount; ++i)
            n[i] = BaudTable::At(i).name;
        return n;
    }();
    return names;
}

const std::array<CommDlgModel::DataParity, CommDlgModel::kCount>& CommDlgModel::DataParityEntries()
{
    return kDataParity;
}

CommDlgModel::CommDlgModel(const Dcb& dcb)
{
    baudSelection = BaudTable::IndexFor(dcb.BaudRate);
    // Rows 0..2 are 7 bits and 3..5 are 8 bits, each in None/Odd/Even order; example: 8 bits even
    // gives 3 + 2 = 5. Any byte size other than 8 lands on the 7-bit rows, and mark or space
    // parity stays on the None row.
    int sel = dcb.ByteSize == 8 ? 3 : 0;
    if (dcb.Parity == Dcb::OddParity)
        sel += 1;
    else if (dcb.Parity == Dcb::EvenParity)
        sel += 2;
    // Only 8 bits without parity has a two-stop-bit row (6); other formats show one stop bit
    // whatever the DCB says.
    if (sel == 3 && dcb.StopBits == Dcb::TwoStopBits)
        sel = 6;
    dataParitySelection = sel;
}

void CommDlgModel::Apply(Dcb& dcb) const
{
    // Out-of-range selections fall back to 38400 and to 8 Bits None instead of indexing past the
    // tables.
    const int baud = (baudSelection >= 0 && baudSelection < kCount) ? baudSelection : BaudTable::kDefaultIndex;
    const int row = (dataParitySelection >= 0 && dataParitySelection < kCount) ? dataParitySelection : 3;
    dcb.BaudRate = BaudTable::At(baud).rate;
    dcb.ByteSize = kDataParity[row].byteSize;
    dcb.Parity = kDataParity[row].parity;
    dcb.StopBits = kDataParity[row].stopBits;
}

} // namespace velquist
