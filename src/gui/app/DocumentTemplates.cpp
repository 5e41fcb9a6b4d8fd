/*
 * Builds the program's table of document kinds. Each row looks up a DocumentKind by name and wraps
 * functions that create a document through that kind and a window over it. Creation goes through
 * newDocument, which gives the kind the definitions and the UI from AppServices. The configuration
 * row also refuses documents whose definitions did not load, and runs the wizard on File New. The
 * report and equation rows attach the catalogue. Standard fixes the row order, which ForPath and
 * OpenFilter then walk.
 */
#include "app/DocumentTemplates.h"

#include "app/AppServices.h"
#include "database/CDatabase.h"
#include "database/CDatabaseView.h"
#include "document/CTarn3Doc.h"
#include "document/DocumentKinds.h"
#include "equations/CEquationDoc.h"
#include "equations/CEquationView.h"
#include "model/DefinitionSource.h"
#include "reports/CReport.h"
#include "reports/CReportView.h"
#include "translations/CTransView.h"
#include "translations/CTranslation.h"
#include "ui/Ui.h"
#include "views/CSplitterFrame.h"
#include "wizard/CTV3Wizard.h"

#include <QStringList>

namespace {

QString toQ(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

std::unique_ptr<velquist::CDocument> newDocument(const velquist::DocumentKind& kind, AppServices& services)
{
    // A fresh DefinitionSource is built on every call from services.definitionsFolder and
    // services.buildDefinition, so each new document sees their values at that moment.
    const velquist::DefinitionSource definitions(services.definitionsFolder, services.buildDefinition);
    return kind.create({definitions, services.ui});
}

DocumentTemplate configurationRow()
{
    DocumentTemplate row;
    row.kind = velquist::DocumentKinds::Named(velquist::DocumentKinds::kConfiguration);
    // Only this row replaces the default that answers null, so configuration documents are the
    // only ones reported as having a line. The cast rests on this row's kind making CTarn3Doc
    // documents.
    row.configuration = [](velquist::CDocument& doc) { return static_cast<velquist::CTarn3Doc*>(&doc); };
    // The kind pointer is captured by value rather than by way of the local row. The row is moved
    // into the table after this function returns, so a captured reference to it would dangle.
    row.create = [kind = row.kind](AppServices& services) -> std::unique_ptr<velquist::CDocument> {
        auto doc = newDocument(*kind, services);
        // A configuration with no directories is taken to mean that its definitions failed to
        // load. The person is told why, and null is returned, as the contract for create allows.
        if (static_cast<velquist::CTarn3Doc&>(*doc).Directories().empty()) {
            services.ui.MessageBox("The program-code definitions could not be loaded. Connect a Tarnvale III on "
                                   "COM1 and try again, so that they can be read from it.");
            return nullptr;
        }
        return doc;
    };
    row.createView = [](velquist::CDocument& doc, AppServices& services) -> QWidget* {
        return new CSplitterFrame(static_cast<velquist::CTarn3Doc&>(doc), services);
    };
    // File New lays the configuration out with the wizard.
    row.prepareNew = [](velquist::CDocument& doc, AppServices& services, QWidget* parent) {
        CTV3Wizard::RunFor(static_cast<velquist::CTarn3Doc&>(doc), services, parent);
    };
    return row;
}

DocumentTemplate equationSetRow()
{
    DocumentTemplate row;
    row.kind = velquist::DocumentKinds::Named(velquist::DocumentKinds::kEquationSet);
    // The set names its data items through the program's catalogue.
    row.create = [kind = row.kind](AppServices& services) {
        auto doc = newDocument(*kind, services);
        static_cast<velquist::CEquationDoc&>(*doc).SetCatalogue(&services.catalogue);
        return doc;
    };
    row.createView = [](velquist::CDocument& doc, AppServices& services) -> QWidget* {
        return new CEquationView(static_cast<velquist::CEquationDoc&>(doc), services);
    };
    return row;
}

DocumentTemplate reportRow()
{
    DocumentTemplate row;
    row.kind = velquist::DocumentKinds::Named(velquist::DocumentKinds::kReport);
    // The report names its data items through the program's catalogue.
    row.create = [kind = row.kind](AppServices& services) {
        auto doc = newDocument(*kind, services);
        static_cast<velquist::CReport&>(*doc).SetCatalogue(&services.catalogue);
        return doc;
    };
    row.createView = [](velquist::CDocument& doc, AppServices& services) -> QWidget* {
        return new CReportView(static_cast<velquist::CReport&>(doc), services);
    };
    return row;
}

DocumentTemplate databaseRow()
{
    DocumentTemplate row;
    row.kind = velquist::DocumentKinds::Named(velquist::DocumentKinds::kDatabase);
    row.create = [kind = row.kind](AppServices& services) { return newDocument(*kind, services); };
    row.createView = [](velquist::CDocument& doc, AppServices& services) -> QWidget* {
        return new CDatabaseView(static_cast<velquist::CDatabase&>(doc), services);
    };
    return row;
}

DocumentTemplate translationRow()
{
    DocumentTemplate row;
    row.kind = velquist::DocumentKinds::Named(velquist::DocumentKinds::kTranslation);
    row.create = [kind = row.kind](AppServices& services) { return newDocument(*kind, services); };
    row.createView = [](velquist::CDocument& doc, AppServices& services) -> QWidget* {
        return new CTransView(static_cast<velquist::CTranslation&>(doc), services);
    };
    return row;
}

} // namespace

QString DocumentTemplate::Filter() const { return QString::fromStdString(kind->Filter()); }
QString DocumentTemplate::Extension() const { return toQ(kind->extension); }
QString DocumentTemplate::TitleBase() const { return toQ(kind->titleBase); }
QString DocumentTemplate::NewFileText() const { return toQ(kind->newFileText); }

DocumentTemplates DocumentTemplates::Standard()
{
    DocumentTemplates templates;
    // This order is the search order of ForPath, where the first matching row wins, and the order
    // of the per-kind entries in OpenFilter.
    templates.Add(configurationRow());
    templates.Add(reportRow());
    templates.Add(equationSetRow());
    templates.Add(databaseRow());
    templates.Add(translationRow());
    return templates;
}

const DocumentTemplate* DocumentTemplates::ForPath(const QString& path) const
{
    // Each kind is asked in turn with the path as a std::filesystem::path; an unmatched extension,
    // or an empty table, ends in null.
    const std::filesystem::path file(path.toStdString());
    for (const DocumentTemplate& row : m_rows)
        if (row.kind->Matches(file))
            return &row;
    return nullptr;
}

QString DocumentTemplates::OpenFilter() const
{
    QStringList filters;
    // With a single row the combined entry is left out. With two rows whose extensions are ".A"
    // and ".B", the result is "Velquist Documents (*.A *.B)" followed by each row's Filter, all
    // joined by ";;".
    if (m_rows.size() > 1) {
        QStringList patterns;
        for (const DocumentTemplate& row : m_rows)
            patterns << "*" + row.Extension();
        filters << "Velquist Documents (" + patterns.join(' ') + ")";
    }
    for (const DocumentTemplate& row : m_rows)
        filters << row.Filter();
    return filters.join(";;");
}
