#pragma once

#include "views/CParamEditDlg.h"

// Picks the edit dialog of a program code: the check-box variants for the codes that hold
// switches, the plain dialog otherwise.
class ParamEditDlgFactory {
public:
    // The caller owns the dialog (or its parent does).
    static CParamEditDlg* Create(int directoryType, int code, const CParamEditDlg::Setup& setup,
                                 QWidget* parent = nullptr);
};
