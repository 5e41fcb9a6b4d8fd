#pragma once

#include <functional>

// The menu and toolbar commands that the main window hands to its active child window.
enum class Command {
    FilePrint,
    FilePrintPreview,
    EditCut,
    EditCopy,
    EditPaste,
    ReadSelection,
    ReadAll,
    DumpSelection,
    DumpAll,
    CompareWith,
    FileExport,
    // The equation editor's own menu.
    EquationInsert,
    EquationDelete,
    EquationEdit,
    EquationMoveUp,
    EquationMoveDown,
    EquationRead,
    EquationDump,
    EquationOptions,
    // The report editor's own.
    ReportInsert,
    ReportEditItem,
    ReportRead,
    ReportDump,
    ReportOptions,
    // The driver database window's own commands.
    DatabaseClear,
    DatabaseFind,
    DatabaseImportCsv,
    // The translation window's commands.
    TranslationFind,
    TranslationRead,
    TranslationDump,
    TranslationOptions,
};

// What a document window offers the main window's commands: whether a command can run now
// and running it. A window tells the main window when the answers may have changed (its
// selection, its document, the clipboard), so a greyed command's shortcut never runs and no
// polling is needed.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // False also for commands the window does not have.
    virtual bool CanRun(Command command) const = 0;
    virtual void Run(Command command) = 0;
    // Whether the Window menu's New Window may open a further window on the document.
    virtual bool AllowsNewWindow() const { return true; }

    // The main window listens here for changes of CanRun.
    void SetCommandStatesListener(std::function<void()> listener) { m_statesChanged = std::move(listener); }

protected:
    void CommandStatesChanged() const
    {
        if (m_statesChanged)
            m_statesChanged();
    }

private:
    std::function<void()> m_statesChanged;
};
