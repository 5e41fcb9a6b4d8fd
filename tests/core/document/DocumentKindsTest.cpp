/*
 * Exercises the table of document kinds. Each kind gives its file filter, title base and new-file
 * text. ForPath picks a kind by a path's last extension, WithExtension adds the kind's extension
 * when it is absent, and create builds a new, unmodified document of the kind from definitions and
 * a UI.
 */
#include "document/CTarn3Doc.h"
#include "document/DocumentKinds.h"
#include "model/DefinitionSource.h"

#include "DocumentFixture.h"

#include <gtest/gtest.h>

namespace velquist {
namespace {

TEST(DocumentKindsTest, ConfigurationRow)
{
    const DocumentKind* kind = DocumentKinds::Named(DocumentKinds::kConfiguration);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->Filter(), "Tarnvale REZA Data File (*.T3X)");
    EXPECT_EQ(kind->titleBase, "NEW_");
    EXPECT_EQ(kind->newFileText, "Tarnvale REZA Program Data File");
}

// Only the final extension counts, and its case is ignored. ".T3X" alone has no extension under
// std::filesystem, since a leading dot is part of the name.
TEST(DocumentKindsTest, KindOfAFileByItsExtensionInAnyCase)
{
    const DocumentKind* config = DocumentKinds::Named(DocumentKinds::kConfiguration);
    const DocumentKind* equations = DocumentKinds::Named(DocumentKinds::kEquationSet);
    ASSERT_NE(equations, nullptr);
    const struct {
        const char* file;
        const DocumentKind* kind;
    } cases[] = {
        {"/data/SITE.T3X", config}, {"site.t3x", config}, {"Site.T3x", config},
        {"SITE.T3X.bak", nullptr},  {"SITE", nullptr},    {"T3X", nullptr},
        {"/data/x.EQX", equations}, {"x.eqx", equations}, {".T3X", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentKinds::ForPath(c.file), c.kind) << c.file;
}

// An extension already there in any case is kept as written; any other extension is kept too, and
// the kind's extension is added after it.
TEST(DocumentKindsTest, SavedNamesGetTheExtensionOnce)
{
    const DocumentKind& kind = *DocumentKinds::Named(DocumentKinds::kConfiguration);
    EXPECT_EQ(kind.WithExtension("/data/NORTH"), std::filesystem::path("/data/NORTH.T3X"));
    EXPECT_EQ(kind.WithExtension("/data/north.t3x"), std::filesystem::path("/data/north.t3x"));
    EXPECT_EQ(kind.WithExtension("/data/NORTH.TXT"), std::filesystem::path("/data/NORTH.TXT.T3X"));
}

TEST(DocumentKindsTest, FactoryMakesANewDocumentOfTheKind)
{
    test::DocumentFixture f;
    const DefinitionSource definitions(f.dir.path());
    auto doc = DocumentKinds::Named(DocumentKinds::kConfiguration)->create({definitions, f.ui});
    auto* config = dynamic_cast<CTarn3Doc*>(doc.get());
    ASSERT_NE(config, nullptr);
    EXPECT_FALSE(config->Directories().empty());
    EXPECT_EQ(config->Protocol(), CTarn3Doc::Minicomputer);
    EXPECT_FALSE(config->IsModified());
}

} // namespace
} // namespace velquist
