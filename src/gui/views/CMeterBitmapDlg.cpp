/*
 * Builds the meter-selection check-box dialog by handing the meter pattern kind to the shared
 * bitmap dialog.
 */
#include "views/CMeterBitmapDlg.h"

CMeterBitmapDlg::CMeterBitmapDlg(const Setup& setup, QWidget* parent)
    : CBitmapParamEditDlg(setup, velquist::BitPattern::Kind::Meter, parent)
{
}
