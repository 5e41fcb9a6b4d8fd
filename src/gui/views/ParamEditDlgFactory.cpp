/*
 * Picks the edit dialog from the bit-pattern kind that BitPattern::KindFor gives for the directory
 * type and code. Each of the four switch kinds gets its check-box dialog.
 */
#include "views/ParamEditDlgFactory.h"

#include "model/BitPattern.h"
#include "views/CAdditiveBitmapDlg.h"
#include "views/CAlarmBitmapDlg.h"
#include "views/CMeterBitmapDlg.h"
#include "views/CProductBitmapDlg.h"

CParamEditDlg* ParamEditDlgFactory::Create(int directoryType, int code, const CParamEditDlg::Setup& setup,
                                           QWidget* parent)
{
    using Kind = velquist::BitPattern::Kind;
    switch (velquist::BitPattern::KindFor(directoryType, code)) {
    case Kind::Alarm: return new CAlarmBitmapDlg(setup, parent);
    case Kind::Meter: return new CMeterBitmapDlg(setup, parent);
    case Kind::Product: return new CProductBitmapDlg(setup, parent);
    case Kind::Additive: return new CAdditiveBitmapDlg(setup, parent);
    case Kind::None: break;
    }
    // Kind::None, and any kind without a case, gets the plain dialog.
    return new CParamEditDlg(setup, parent);
}
