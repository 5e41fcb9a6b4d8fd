#include "app/PrintDialogs.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

void PrintDialogs::Print(QWidget* parent, const QString& docName, const QString& defaultPdf, const Render& render)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(docName);
    if (!defaultPdf.isEmpty()) {
        printer.setOutputFileName(defaultPdf);
        if (!QPrinterInfo::defaultPrinterName().isEmpty())
            printer.setOutputFormat(QPrinter::NativeFormat);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize); // no page range
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    render(printer);
}

void PrintDialogs::Preview(QWidget* parent, const Render& render)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, parent, [&render](QPrinter* p) { render(*p); });
    preview.resize(900, 700);
    preview.exec();
}
