#pragma once

#include <QString>

struct AppServices;
class DocumentTemplates;

// The command line's print request (velquist --print FILE): the document is opened without
// a window, printed whole on the default printer or, when no printer is set up, into a PDF
// file beside it, and the program ends. Nothing is asked: what would have been a message
// box becomes the result's message.
class PrintRun {
public:
    struct Result {
        bool ok = false;
        // What happened (success), or the reason it failed, for the person at the console.
        QString message;
    };

    // `printerName` is the default printer, empty when none is set up.
    static Result Print(AppServices& services, const DocumentTemplates& templates, const QString& file,
                        const QString& printerName);

    // The PDF file beside a document: its path with the extension ".pdf".
    static QString PdfPathFor(const QString& file);
};
