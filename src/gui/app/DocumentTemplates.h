#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;
struct AppServices;

namespace velquist {
class CDocument;
class CTarn3Doc;
struct DocumentKind;
} // namespace velquist

// One kind of document in the window: the kind's file (extension, file type, title base) and
// how a document and its windows are made. The main window goes through these rows for New,
// Open, Save As, the recent files and the file dialogs; a new kind adds one row.
struct DocumentTemplate {
    const velquist::DocumentKind* kind = nullptr;
    // A new, empty document, or null after telling the person why none can be made.
    std::function<std::unique_ptr<velquist::CDocument>(AppServices&)> create;
    // A further window on a document of the kind (the main window puts it in the MDI area).
    std::function<QWidget*(velquist::CDocument&, AppServices&)> createView;
    // Runs on a document made by File New before its first window opens (the configuration's
    // wizard); empty for kinds that start empty.
    std::function<void(velquist::CDocument&, AppServices&, QWidget* parent)> prepareNew;
    // The configuration behind a document of the kind (its line, connection state and port),
    // or null for kinds without a line of their own.
    std::function<velquist::CTarn3Doc*(velquist::CDocument&)> configuration = [](velquist::CDocument&) {
        return static_cast<velquist::CTarn3Doc*>(nullptr);
    };

    // "Tarnvale REZA Data File (*.T3X)"
    QString Filter() const;
    QString Extension() const;
    QString TitleBase() const;
    QString NewFileText() const;
};

class DocumentTemplates {
public:
    // The program's rows, one per document kind.
    static DocumentTemplates Standard();

    void Add(DocumentTemplate row) { m_rows.push_back(std::move(row)); }
    const std::vector<DocumentTemplate>& Rows() const { return m_rows; }
    // The row of a file's extension, or null.
    const DocumentTemplate* ForPath(const QString& path) const;
    // The open dialog's filters: every kind together first (when there are several), then
    // each kind, separated by ";;".
    QString OpenFilter() const;

private:
    std::vector<DocumentTemplate> m_rows;
};
