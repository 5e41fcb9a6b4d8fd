/*
 * Bit-pattern edit dialog fixed to the additive kind of check boxes.
 */
#include "views/CAdditiveBitmapDlg.h"

CAdditiveBitmapDlg::CAdditiveBitmapDlg(const Setup& setup, QWidget* parent)
    : CBitmapParamEditDlg(setup, velquist::BitPattern::Kind::Additive, parent)
{
}
