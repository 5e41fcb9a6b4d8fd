#pragma once

#include "views/CParamEditDlg.h"

#include "model/BitPattern.h"

#include <QList>

class QCheckBox;

// The edit dialog of a code that holds a set of switches as a decimal number: one check box
// per bit instead of the value field; OK stores the checked boxes as the number.
class CBitmapParamEditDlg : public CParamEditDlg {
    Q_OBJECT
public:
    CBitmapParamEditDlg(const Setup& setup, velquist::BitPattern::Kind kind, QWidget* parent = nullptr);

    velquist::BitPattern::Kind Kind() const { return m_kind; }
    // The boxes, bit 0 first.
    const QList<QCheckBox*>& checkBoxes() const { return m_boxes; }
    QLabel* explanationLabel() const { return m_explanation; }

protected:
    bool CommitValue(std::string& value) override;
    QWidget* valueFocusWidget() const override;

private:
    void addCheckBoxes();

    velquist::BitPattern::Kind m_kind;
    QLabel* m_explanation = nullptr;
    QList<QCheckBox*> m_boxes;
};
