#pragma once

#include <QWizard>

#include <vector>

struct AppServices;
class CTV3Page;
class CTV3ConfirmDlg;

namespace velquist {
class CTarn3Doc;
class CTV3PropertySheet;
class Ui;
} // namespace velquist

// "New Tarnvale REZA Wizard": the pages in their fixed order (welcome and boards, the arm
// types, each arm's options and meters, the additive injectors, the pulse outputs, the shared
// I/O, the confirmation with the I/O hand-out), each passed over while it does not apply.
class CTV3Wizard : public QWizard {
    Q_OBJECT
public:
    // `doc` names the functions in the hand-out summary (its definitions); it may be null.
    CTV3Wizard(velquist::CTV3PropertySheet& sheet, velquist::Ui& ui, const velquist::CTarn3Doc* doc,
               QWidget* parent = nullptr);

    // Runs the wizard over a new configuration and writes its outcome: the answers on Finish,
    // port 1 only on Cancel; then the document speaks the protocol of the port already open
    // on its port (Minicomputer when none is), ready to be identified when its window shows.
    static void RunFor(velquist::CTarn3Doc& doc, AppServices& services, QWidget* parent);

    int nextId() const override;
    CTV3Page* Page(int id) const;
    CTV3ConfirmDlg* ConfirmPage() const { return m_confirm; }

private:
    void add(CTV3Page* page);

    std::vector<CTV3Page*> m_pages;
    CTV3ConfirmDlg* m_confirm = nullptr;
};
