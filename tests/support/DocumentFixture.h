/*
 * On construction, writes a temporary definitions folder with one definition file per directory
 * name. It then hands out new documents that read their definitions from that folder and are given
 * the fixture's ScriptedUi. NewDocument relies on the files the constructor has already written.
 */
#pragma once

#include "document/CTarn3Doc.h"
#include "model/CDirectory.h"
#include "model/DefinitionSource.h"
#include "platform/FileIo.h"

#include "DefinitionFixtures.h"
#include "ScriptedUi.h"
#include "TempDir.h"

#include <map>
#include <memory>

namespace velquist::test {

// A definitions folder with a few codes in every directory, and a document built on it.
class DocumentFixture {
public:
    DocumentFixture()
    {
        // Config codes use width 1, except 301 to 305, which use width 2. The text items use the
        // %s format with width 0 and a maximum of 8 or 16.
        const std::map<std::string, std::vector<CParam>> files = {
            {"Config",
             {Definition(1, 1, "%*.*d", 1), Definition(2, 1, "%*.*d", 1), Definition(3, 1, "%*.*d", 1),
              Definition(4, 1, "%*.*d", 1), Definition(5, 1, "%*.*d", 1), Definition(14, 1, "%*.*d", 1),
              Definition(15, 1, "%*.*d", 1), Definition(301, 1, "%*.*d", 2), Definition(302, 1, "%*.*d", 2),
              Definition(303, 1, "%*.*d", 2), Definition(304, 1, "%*.*d", 2), Definition(305, 1, "%*.*d", 2)}},
            {"System",
             {Definition(101, 0, "%s", 0, 0, 0, 8), Definition(111, 1), Definition(156), Definition(602),
              Definition(98)}},
            {"Arm", {Definition(101), Definition(109, 1, "%*.*d", 1)}},
            {"Meter", {Definition(201), Definition(402, 4, "%*.*f", 0, 4, 0, 99)}},
            {"Product", {Definition(101, 0, "%s", 0, 0, 0, 16)}},
            {"Bay A", {Definition(101)}},
            {"Bay B", {Definition(101)}},
            {"Recipe", {Definition(1), Definition(2, 0, "%s", 0, 0, 0, 16), Definition(19)}},
        };
        // Each file goes to the path CDirectory chooses for that name inside the temporary folder
        // and is written through FileIo::WriteAtomically.
        for (const auto& [name, records] : files)
            FileIo::WriteAtomically(CDirectory::DefinitionFile(dir.path(), name), DefinitionFile(records));
    }

    std::unique_ptr<CTarn3Doc> NewDocument()
    {
        auto doc = std::make_unique<CTarn3Doc>(DefinitionSource(dir.path()), ui);
        // OnNewDocument runs before the document is returned, so callers get a document already
        // set up as new.
        doc->OnNewDocument();
        return doc;
    }

    // Both members are constructed before the constructor body runs, so the folder exists when the
    // definition files are written into it.
    TempDir dir;
    ScriptedUi ui;
};

} // namespace velquist::test
