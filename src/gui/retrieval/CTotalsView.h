#pragma once

#include "app/AppServices.h"
#include "app/CommandTarget.h"
#include "app/PrintTarget.h"

#include <QWidget>

#include <memory>

namespace velquist {
class CTarn3Doc;
class TotalsReader;
struct TotalsList;
} // namespace velquist

class QLabel;
class QPagedPaintDevice;
class QPushButton;
class QTreeWidget;

// The nonresettable totals of a configuration's controller: products by arm, recipes and
// additives in three lists, a status line, Print and Close. The read starts once the window
// is shown and runs in the progress window; the lists fill as the answers come. Print puts
// the three lists on three pages (File Print and Print Preview too).
class CTotalsView : public QWidget, public CommandTarget, public PrintTarget {
    Q_OBJECT
public:
    static constexpr const char* kTitleSuffix = " - Nonresettable Totals";
    static constexpr int kHelpContext = 150;

    CTotalsView(velquist::CTarn3Doc& doc, const AppServices& services, QWidget* parent = nullptr);
    ~CTotalsView() override;

    QTreeWidget* productList() const { return m_products; }
    QTreeWidget* recipeList() const { return m_recipes; }
    QTreeWidget* additiveList() const { return m_additives; }
    QLabel* statusLine() const { return m_status; }
    QPushButton* printButton() const { return m_print; }

    // Reads every totalizer from the controller into the lists.
    void ReadTotals();
    bool Reading() const { return m_reading; }

    // The three pages on a printer, a PDF writer or a preview; false when the device could
    // not be opened.
    bool Render(QPagedPaintDevice& device);
    bool PrintTo(QPrinter& printer, bool selectionOnly) override;
    void OnFilePrint();
    void OnFilePrintPreview();

    bool CanRun(Command command) const override;
    void Run(Command command) override;
    bool AllowsNewWindow() const override { return false; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTreeWidget* makeList(const velquist::TotalsList& list);
    void fill(QTreeWidget* widget, const velquist::TotalsList& list);
    void refresh();

    velquist::CTarn3Doc& m_doc;
    std::unique_ptr<velquist::TotalsReader> m_reader;
    QTreeWidget* m_products = nullptr;
    QTreeWidget* m_recipes = nullptr;
    QTreeWidget* m_additives = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
    bool m_initialised = false;
    bool m_reading = false;
};
