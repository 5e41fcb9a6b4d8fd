#include "app/PrintRun.h"

#include "app/AppServices.h"
#include "app/DocumentTemplates.h"
#include "app/PrintTarget.h"
#include "app/QuietUi.h"
#include "document/CDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace {

// Message boxes of the print run are answered as a person declining would, and their texts
// kept for the console.
class CollectingUi : public QuietUi {
public:
    using QuietUi::QuietUi;
    velquist::MsgResult MessageBox(std::string_view text, velquist::MsgButtons buttons, velquist::MsgIcon icon,
                                   std::string_view caption) override
    {
        texts << QString::fromUtf8(text.data(), qsizetype(text.size()));
        return QuietUi::MessageBox(text, buttons, icon, caption);
    }
    QStringList texts;
};

PrintRun::Result failure(const CollectingUi& ui, const QString& fallback)
{
    return {false, ui.texts.isEmpty() ? fallback : ui.texts.join('\n')};
}

} // namespace

QString PrintRun::PdfPathFor(const QString& file)
{
    const QFileInfo info(file);
    return info.absoluteDir().filePath(info.completeBaseName() + ".pdf");
}

PrintRun::Result PrintRun::Print(AppServices& services, const DocumentTemplates& templates, const QString& file,
                                 const QString& printerName)
{
    CollectingUi ui(services.ui);
    AppServices quiet{services.settings, services.ports, services.catalogue, services.errorLog, ui};
    quiet.definitionsFolder = services.definitionsFolder;
    quiet.buildDefinition = services.buildDefinition;

    const QFileInfo info(file);
    const DocumentTemplate* row = templates.ForPath(file);
    if (!row)
        return {false, "Velquist cannot open this kind of file:\n" + file};
    std::unique_ptr<velquist::CDocument> doc = row->create(quiet);
    if (!doc)
        return failure(ui, "The document could not be made: " + file);
    std::string error;
    if (!doc->LoadFile(info.absoluteFilePath().toStdString(), error))
        return {false, QString::fromStdString(error)};

    // The window is never shown: it only lays the document out on paper.
    std::unique_ptr<QWidget> view(row->createView(*doc, quiet));
    auto* target = dynamic_cast<PrintTarget*>(view.get());
    if (!target)
        return {false, "Velquist cannot print this kind of document: " + file};

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(info.fileName());
    QString done;
    if (printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PdfPathFor(info.absoluteFilePath()));
        done = "No printer is set up: " + info.fileName() + " was printed to " + printer.outputFileName();
    } else {
        printer.setPrinterName(printerName);
        done = info.fileName() + " was printed on " + printerName;
    }
    if (!target->PrintTo(printer, false))
        return failure(ui, printerName.isEmpty() ? "The PDF file could not be written: " + printer.outputFileName()
                                                 : "The printer could not be opened: " + printerName);
    return {true, done};
}
