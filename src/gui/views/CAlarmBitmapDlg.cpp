/*
 * Bit-pattern edit dialog fixed to the alarm kind of check boxes.
 */
#include "views/CAlarmBitmapDlg.h"

CAlarmBitmapDlg::CAlarmBitmapDlg(const Setup& setup, QWidget* parent)
    : CBitmapParamEditDlg(setup, velquist::BitPattern::Kind::Alarm, parent)
{
}
