/*
 * Base of the wizard pages: it stores a page's answers into the shared sheet on both Next and
 * Back, and refuses Next while the page's check returns a message.
 */
#include "wizard/CTV3Page.h"

#include "ui/Ui.h"
#include "wizard/CTV3PropertySheet.h"

CTV3Page::CTV3Page(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui) : m_sheet(sheet), m_ui(ui) {}

bool CTV3Page::validatePage()
{
    // Store runs first, so Check judges the answers now on the page.
    Store();
    const std::string message = Check();
    if (message.empty())
        return true;
    // A non-empty message is shown, and returning false keeps the wizard on this page.
    m_ui.MessageBox(message);
    return false;
}

// QWizard calls cleanupPage when Back is clicked; storing here keeps what was entered.
void CTV3Page::cleanupPage() { Store(); }

QString CTV3Page::InputsUsedText() const
{
    return QString("%1 of %2 Digital Inputs Used").arg(m_sheet.InputsUsed()).arg(m_sheet.InputsAvailable());
}

QString CTV3Page::OutputsUsedText() const
{
    return QString("%1 of %2 Digital Outputs Used").arg(m_sheet.OutputsUsed()).arg(m_sheet.OutputsAvailable());
}
