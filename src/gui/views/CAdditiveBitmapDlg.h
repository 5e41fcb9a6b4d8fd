#pragma once

#include "views/CBitmapParamEditDlg.h"

// The check-box dialog of the additives in use (System 98): 24 injectors.
class CAdditiveBitmapDlg : public CBitmapParamEditDlg {
    Q_OBJECT
public:
    explicit CAdditiveBitmapDlg(const Setup& setup, QWidget* parent = nullptr);
};
