// PO export and import: a round trip keeps every byte, the reader takes what gettext tools
// write and refuses what it would have to guess at, naming the line or the literal.
#include "translations/CTranslation.h"
#include "translations/TranslationPo.h"

#include <gtest/gtest.h>

using namespace velquist;

namespace {

// Sets a name, character set 4, and texts that need PO escapes or are raw bytes, so export and
// import are exercised on all of them.
void MakeGreek(CTranslation& t)
{
    t.OnNewDocument();
    t.SetName("\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC"); // "Ελληνικά" in 1253
    t.SetCharacterSet(4);
    t.Texts()[1] = "\xD0\xE1\xF4\xDE\xF3\xF4\xE5 SET"; // "Πατήστε SET"
    t.Texts()[107] = "two\nlines \"quoted\" \\ back";
    t.Texts()[200] = "\x81\x01\x7F"; // undefined in 1253, a control character, DEL
}

std::string Header(const std::string& extra = "")
{
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n" + extra + "\n";
}

} // namespace

TEST(TranslationPo, ExportAndImportRoundTrip)
{
    CTranslation t;
    MakeGreek(t);
    const std::string po = TranslationPo::Export(t);
    // Each entry's msgctxt is the literal number, its msgid the built-in text, and its msgstr the
    // text converted to UTF-8.
    EXPECT_NE(po.find("msgctxt \"1\"\nmsgid \"Press SET key\"\nmsgstr \"Πατήστε SET\"\n"), std::string::npos);
    EXPECT_NE(po.find("\"X-Velquist-Name: Ελληνικά\\n\""), std::string::npos);
    // Line feed, double quote and backslash are written as \n, \" and \\.
    EXPECT_NE(po.find("msgstr \"two\\nlines \\\"quoted\\\" \\\\ back\""), std::string::npos);

    CTranslation back;
    back.OnNewDocument();
    std::string error;
    ASSERT_TRUE(TranslationPo::Import(po, back, error)) << error;
    EXPECT_EQ(back.Name(), t.Name());
    EXPECT_EQ(back.CharacterSet(), 4);
    // The whole table is compared, so text 200's undefined byte, control character and DEL must
    // survive the round trip.
    EXPECT_EQ(back.Texts(), t.Texts());
}

TEST(TranslationPo, ReadsWhatGettextToolsWrite)
{
    // Comments, flags, strings continued over lines, CR LF line ends, entries in any order,
    // and literals without an entry (they stay empty).
    const std::string po = Header("\"X-Velquist-Character-Set: 2\\n\"\n") +
                           "# translator's note\r\n#, fuzzy\r\nmsgctxt \"29\"\r\nmsgid \"Press START \"\r\n"
                           "\"when ready\"\r\nmsgstr \"\"\r\n\"Нажмите \"\r\n\"СТАРТ\"\r\n\r\n"
                           "#~ msgctxt \"5\"\n#~ msgid \"old\"\n#~ msgstr \"obsolete\"\n"
                           "msgctxt \"2\"\nmsgid \"Printing\"\nmsgstr \"Печать\"\n";
    CTranslation t;
    t.OnNewDocument();
    std::string error;
    ASSERT_TRUE(TranslationPo::Import(po, t, error)) << error;
    EXPECT_EQ(t.CharacterSet(), 2);
    EXPECT_EQ(t.Name(), "New Translation");
    EXPECT_EQ(t.Texts()[29], "\xCD\xE0\xE6\xEC\xE8\xF2\xE5 \xD1\xD2\xC0\xD0\xD2"); // 1251
    EXPECT_EQ(t.Texts()[2], "\xCF\xE5\xF7\xE0\xF2\xFC");
    EXPECT_EQ(t.Texts()[5], "");
}

TEST(TranslationPo, RefusesWhatItWouldHaveToGuessAt)
{
    struct Case {
        const char* what;
        std::string po;
        std::string error;
    };
    const std::string longText(502, 'a');
    // The first case gives no expected error, since it is checked after the loop on a document
    // without OnNewDocument.
    const std::vector<Case> cases = {
        {"a text longer than the controller takes",
         Header() + "msgctxt \"4\"\nmsgid \"" + "Enter PIN\"\nmsgstr \"" + longText + "\"\n", ""},
        {"no literal number", Header() + "msgid \"Printing\"\nmsgstr \"x\"\n",
         "line 5: the msgctxt must be a literal number 0..4133"},
        {"a number beyond the literals", Header() + "msgctxt \"4134\"\nmsgid \"LAST LITERAL\"\nmsgstr \"x\"\n",
         "line 5: the msgctxt must be a literal number 0..4133"},
        {"a literal twice",
         Header() +
             "msgctxt \"2\"\nmsgid \"Printing\"\nmsgstr \"a\"\n\nmsgctxt \"2\"\nmsgid \"Printing\"\nmsgstr \"b\"\n",
         "line 9: text 2 is given twice"},
        {"another literal's msgid", Header() + "msgctxt \"2\"\nmsgid \"Press SET key\"\nmsgstr \"x\"\n",
         "line 5: the msgid of text 2 is not its built-in text \"Printing\""},
        {"a character the code page lacks", Header() + "msgctxt \"2\"\nmsgid \"Printing\"\nmsgstr \"Печать\"\n",
         "line 5: text 2 holds a character that character set 0 does not have (or is not UTF-8)"},
        {"plural forms", Header() + "msgctxt \"2\"\nmsgid \"Printing\"\nmsgid_plural \"x\"\nmsgstr[0] \"x\"\n",
         "line 7: \"msgid_plural\" is not taken (plural forms have no place here)"},
        {"an entry without msgstr", Header() + "msgctxt \"2\"\nmsgid \"Printing\"\n",
         "line 6: an entry without its msgstr"},
        {"an unknown escape", Header() + "msgctxt \"2\"\nmsgid \"Printing\"\nmsgstr \"\\q\"\n",
         "line 7: an escape the file format does not have"},
        {"an unterminated string", Header() + "msgctxt \"2\"\nmsgid \"Printing\nmsgstr \"x\"\n",
         "line 6: a string must end with its double quote"},
        {"another charset", "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-7\\n\"\n",
         "the file is not in UTF-8 (its Content-Type is \"text/plain; charset=ISO-8859-7\")"},
        {"a character set out of range", Header("\"X-Velquist-Character-Set: 5\\n\"\n"),
         "X-Velquist-Character-Set is not a character set (0..4)"},
    };
    // Every failed import leaves text 2 as it was, so nothing from a rejected file is applied.
    for (const Case& c : cases) {
        CTranslation t;
        t.OnNewDocument();
        t.Texts()[2] = "kept";
        std::string error;
        EXPECT_FALSE(TranslationPo::Import(c.po, t, error)) << c.what;
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error) << c.what;
        }
        EXPECT_EQ(t.Texts()[2], "kept") << c.what;
    }
    CTranslation t;
    std::string error;
    TranslationPo::Import(cases[0].po, t, error);
    EXPECT_EQ(error, "line 5: text 4 is 502 characters long; the Tarnvale III takes at most 501");
}
