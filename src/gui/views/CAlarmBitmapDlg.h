#pragma once

#include "views/CBitmapParamEditDlg.h"

// The check-box dialog of the alarm codes (System 602..685): clearing in run or ready mode and the two alarm relays.
class CAlarmBitmapDlg : public CBitmapParamEditDlg {
    Q_OBJECT
public:
    explicit CAlarmBitmapDlg(const Setup& setup, QWidget* parent = nullptr);
};
