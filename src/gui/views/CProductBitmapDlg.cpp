/*
 * Builds the product check-box dialog as a bitmap edit dialog of the Product pattern kind.
 */
#include "views/CProductBitmapDlg.h"

CProductBitmapDlg::CProductBitmapDlg(const Setup& setup, QWidget* parent)
    : CBitmapParamEditDlg(setup, velquist::BitPattern::Kind::Product, parent)
{
}
