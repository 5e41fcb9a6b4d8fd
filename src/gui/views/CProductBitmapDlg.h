#pragma once

#include "views/CBitmapParamEditDlg.h"

// The check-box dialog of the product selections of a recipe (codes 19..88, every third code): products 1..6.
class CProductBitmapDlg : public CBitmapParamEditDlg {
    Q_OBJECT
public:
    explicit CProductBitmapDlg(const Setup& setup, QWidget* parent = nullptr);
};
