#pragma once

class QPrinter;

// A document window that can print its document without asking anything: the command line's
// print request hands it a printer set up for the default printer or for a PDF file.
class PrintTarget {
public:
    virtual ~PrintTarget() = default;

    // Prints on a set-up printer (or into its PDF file when it has a file name); false when
    // the printer could not be opened.
    virtual bool PrintTo(QPrinter& printer, bool selectionOnly) = 0;
};
