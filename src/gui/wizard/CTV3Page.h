#pragma once

#include <QWizardPage>

#include <string>

namespace velquist {
class CTV3PropertySheet;
class Ui;
} // namespace velquist

// A page of the new-configuration wizard. It shows the sheet's answers each time it becomes
// current, stores them when it is left either way (Back keeps everything entered), and on
// Next runs its check: a message keeps the person on the page. A page that does not apply to
// the answers so far is passed over in the direction of travel.
class CTV3Page : public QWizardPage {
    Q_OBJECT
public:
    CTV3Page(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui);

    virtual bool Applies() const { return true; }
    // Fills the controls from the sheet.
    virtual void Load() = 0;
    // Puts the controls' answers into the sheet.
    virtual void Store() = 0;

    void initializePage() override { Load(); }
    bool validatePage() override;
    void cleanupPage() override;

protected:
    // The message that keeps the person on the page, or empty.
    virtual std::string Check() { return {}; }
    // "%d of %d Digital Inputs Used", "%d of %d Digital Outputs Used".
    QString InputsUsedText() const;
    QString OutputsUsedText() const;

    velquist::CTV3PropertySheet& m_sheet;
    velquist::Ui& m_ui;
    // Set while Load() fills the controls, so that their signals store nothing half-filled.
    bool m_loading = false;
};
