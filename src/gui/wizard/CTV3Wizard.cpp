/*
 * Builds the wizard as a fixed list of pages whose wizard ids are their positions in that list,
 * all reading and writing one property sheet. Moving forward jumps to the next page that says it
 * applies, and each page reloads from the sheet whenever it becomes current. After the dialog
 * closes, the sheet or the cancel result is written into the document, which then takes the open
 * port's protocol and refreshes its views.
 */
#include "wizard/CTV3Wizard.h"

#include "app/AppServices.h"
#include "document/CTarn3Doc.h"
#include "ui/Ui.h"
#include "wizard/CTV3AdditiveDlg.h"
#include "wizard/CTV3ArmCfgDlg.h"
#include "wizard/CTV3ArmDetailDlg.h"
#include "wizard/CTV3BoxCfgDlg.h"
#include "wizard/CTV3ConfirmDlg.h"
#include "wizard/CTV3MeterRunDlg.h"
#include "wizard/CTV3MiscDlg.h"
#include "wizard/CTV3PulseOutDlg.h"
#include "wizard/CTV3PropertySheet.h"
#include "wizard/ConfigurationWriter.h"

#include <QAbstractButton>

using velquist::CTV3PropertySheet;

CTV3Wizard::CTV3Wizard(CTV3PropertySheet& sheet, velquist::Ui& ui, const velquist::CTarn3Doc* doc, QWidget* parent)
    : QWizard(parent)
{
    setWindowTitle("New Tarnvale REZA Wizard");
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage);
    add(new CTV3BoxCfgDlg(sheet, ui));
    for (int a = 0; a < CTV3PropertySheet::kArms; ++a)
        add(new CTV3ArmCfgDlg(sheet, ui, a));
    for (int a = 0; a < CTV3PropertySheet::kArms; ++a) {
        add(new CTV3ArmDetailDlg(sheet, ui, a));
        // Arm a gets kMeters - a meter pages: the first arm gets the full count and each later arm
        // one fewer.
        for (int m = 0; m < CTV3PropertySheet::kMeters - a; ++m)
            add(new CTV3MeterRunDlg(sheet, ui, a, m));
    }
    for (int k = 0; k < CTV3PropertySheet::kInjectors; ++k)
        add(new CTV3AdditiveDlg(sheet, ui, k));
    add(new CTV3PulseOutDlg(sheet, ui));
    add(new CTV3MiscDlg(sheet, ui));
    m_confirm = new CTV3ConfirmDlg(sheet, ui, doc);
    add(m_confirm);
    // Every page shows the answers as they are when it becomes current, going back as well.
    connect(this, &QWizard::currentIdChanged, this, [this](int id) {
        // Page returns null for an id outside the list, such as -1, so such a change loads
        // nothing.
        if (CTV3Page* page = Page(id))
            page->Load();
    });
    resize(660, 560);
}

void CTV3Wizard::add(CTV3Page* page)
{
    m_pages.push_back(page);
    // The id is the page's index in m_pages, which Page and nextId rely on, so pages must be added
    // only through add.
    setPage(int(m_pages.size()) - 1, page);
}

CTV3Page* CTV3Wizard::Page(int id) const
{
    return id >= 0 && std::size_t(id) < m_pages.size() ? m_pages[std::size_t(id)] : nullptr;
}

int CTV3Wizard::nextId() const
{
    // Returns -1 when no later page applies, which makes the current page the last one.
    for (int id = currentId() + 1; id < int(m_pages.size()); ++id)
        if (m_pages[std::size_t(id)]->Applies())
            return id;
    return -1;
}

void CTV3Wizard::RunFor(velquist::CTarn3Doc& doc, AppServices& services, QWidget* parent)
{
    // The sheet is declared before the wizard, so it outlives the pages that hold a reference to
    // it.
    CTV3PropertySheet sheet;
    CTV3Wizard wizard(sheet, services.ui, &doc, parent);
    if (wizard.exec() == QDialog::Accepted) {
        velquist::WaitCursor wait(services.ui);
        const std::vector<std::string> missing = velquist::ConfigurationWriter::WriteResult(sheet, doc);
        if (!missing.empty()) {
            std::string names;
            for (std::size_t i = 0; i < missing.size(); ++i)
                names += (i == 0 ? "" : ", ") + missing[i];
            services.ui.MessageBox("The program-code definitions have no codes for part of the I/O configuration. "
                                   "These codes were not written:\n" +
                                   names);
        }
    } else {
        velquist::ConfigurationWriter::WriteCancel(doc);
    }
    velquist::ConfigurationWriter::TakeProtocolOfOpenPort(doc, services.ports);
    doc.UpdateAllViews();
}
