/*
 * Replaces the parameter dialog's value field with one check box per bit. The constructor reads
 * the current value as bits and ticks the matching boxes, and CommitValue turns the ticked boxes
 * back into the value text on OK.
 */
#include "views/CBitmapParamEditDlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Long lists (the 24 additives) go into columns; the short ones stay in one.
constexpr int kBoxesPerColumn = 6;
constexpr int kLongList = 12;

} // namespace

CBitmapParamEditDlg::CBitmapParamEditDlg(const Setup& setup, velquist::BitPattern::Kind kind, QWidget* parent)
    : CParamEditDlg(setup, ValueArea::CheckBoxes, parent), m_kind(kind)
{
    addCheckBoxes();
}

void CBitmapParamEditDlg::addCheckBoxes()
{
    auto* area = new QVBoxLayout(valueArea());
    area->setContentsMargins(0, 0, 0, 0);

    m_explanation = new QLabel(DefinitionText(velquist::BitPattern::Explanation(m_kind)), valueArea());
    m_explanation->setObjectName("explanation");
    m_explanation->setWordWrap(true);
    area->addWidget(m_explanation);

    auto* group = new QGroupBox(valueArea());
    auto* grid = new QGridLayout(group);
    const std::vector<std::string> labels = velquist::BitPattern::Labels(m_kind);
    const int count = int(labels.size());
    // Example: 24 labels give 6 rows, so 24 / 6 = 4 columns; 8 labels stay in one column of 8
    // rows, since only counts above 12 split.
    const int rows = count > kLongList ? kBoxesPerColumn : count;
    const std::uint32_t bits = velquist::BitPattern::ValueToBits(setup().currentValue);
    // Stops at bit 31 because the pattern is 32 bits wide and shifting 1u by 32 or more is
    // undefined.
    for (int bit = 0; bit < count && bit < 32; ++bit) {
        auto* box = new QCheckBox(DefinitionText(labels[std::size_t(bit)]), group);
        box->setChecked((bits >> bit) & 1u);
        // Fills each column from top to bottom first: with 6 rows, bit 7 goes to row 1, column 1.
        grid->addWidget(box, bit % rows, bit / rows);
        m_boxes.append(box);
    }
    area->addWidget(group);
}

bool CBitmapParamEditDlg::CommitValue(std::string& value)
{
    std::uint32_t bits = 0;
    // The box index is the bit number, as in addCheckBoxes, so a value read in and committed
    // unchanged keeps the same bits.
    for (int bit = 0; bit < m_boxes.size(); ++bit)
        if (m_boxes[bit]->isChecked())
            bits |= 1u << bit;
    value = velquist::BitPattern::BitsToValue(bits);
    return true;
}

QWidget* CBitmapParamEditDlg::valueFocusWidget() const { return m_boxes.isEmpty() ? nullptr : m_boxes.first(); }
