#include "app/CEditBar.h"

CEditBar::CEditBar(QWidget* parent) : QToolBar("Edit", parent)
{
    setObjectName("EditBar");
}
