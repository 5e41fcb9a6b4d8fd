#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QWidget;

// The Print and Print Preview commands of a document window around its page renderer: the
// printer dialog (a PDF file instead of a printer when chosen, without page ranges) and the
// preview window.
class PrintDialogs {
public:
    // Draws the document's pages on the device; false when the device could not be opened.
    using Render = std::function<bool(QPagedPaintDevice&)>;

    // `defaultPdf`, when given, is offered as the file to print into; a real printer stays the
    // first choice when there is one.
    static void Print(QWidget* parent, const QString& docName, const QString& defaultPdf, const Render& render);
    static void Preview(QWidget* parent, const Render& render);
};
