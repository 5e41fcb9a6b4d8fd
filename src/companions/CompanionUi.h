/*
 * Supplies the Ui interface for the companion programs. Only message boxes, the wait cursor and
 * the beep do anything. Choosing a file or a list entry returns no choice, opening a file returns
 * false, and running a command returns -1. SetParent attaches later message boxes to the window
 * once it exists.
 */
#pragma once

#include "ui/Ui.h"

class QWidget;

// The companions' few questions and messages (a port that cannot be opened) as message boxes;
// they open, save and run nothing.
class CompanionUi : public velquist::Ui {
public:
    void SetParent(QWidget* parent) { m_parent = parent; }

    velquist::MsgResult MessageBox(std::string_view text, velquist::MsgButtons buttons, velquist::MsgIcon icon,
                                   std::string_view caption) override;
    std::optional<std::filesystem::path> ChooseOpenFile(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> ChooseSaveFile(std::string_view, std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    std::optional<std::size_t> ChooseFromList(std::string_view, const std::vector<std::string>&) override
    {
        return std::nullopt;
    }
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void Beep() override;
    void SetStatusText(std::string_view) override {}
    bool OpenWithDefaultProgram(const std::filesystem::path&) override { return false; }
    int RunCommand(std::string_view) override { return -1; }

private:
    // Null until SetParent; message boxes shown before then have no parent.
    QWidget* m_parent = nullptr;
};
