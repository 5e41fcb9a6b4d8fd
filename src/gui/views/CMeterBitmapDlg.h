#pragma once

#include "views/CBitmapParamEditDlg.h"

// The check-box dialog of the meter selections (System 812..881, every third code): meters 1..6 and downstream.
class CMeterBitmapDlg : public CBitmapParamEditDlg {
    Q_OBJECT
public:
    explicit CMeterBitmapDlg(const Setup& setup, QWidget* parent = nullptr);
};
