// Turns the readable literal list (one literal a line: "NNNN<TAB>text", "\n" a line feed and
// "\\" a backslash) into the C++ table of DefaultLiterals. Run by the build; refuses a list
// whose numbers are not 0, 1, 2, ... in order, whose count is not the table's or whose texts
// are too long, so a slip in the list stops the build instead of shifting every literal.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCount = 4135;
constexpr std::size_t kMaxLength = 135;

bool unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c < 0x20 || c > 0x7E)
            return false; // plain ASCII only; line feeds are written "\n"
        if (c != '\\') {
            out += char(c);
            continue;
        }
        if (++i == in.size())
            return false;
        if (in[i] == 'n')
            out += '\n';
        else if (in[i] == '\\')
            out += '\\';
        else
            return false;
    }
    return true;
}

std::string cLiteral(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\\' || c == '"')
            out += std::string("\\") + c;
        else if (c == '?')
            out += "\\?"; // no trigraphs
        else
            out += c;
    }
    return out + "\"";
}

int fail(const std::string& source, std::size_t line, const std::string& why)
{
    std::cerr << source << ":" << line << ": " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeLiteralTable LITERALS.txt OUT.cpp\n";
        return 2;
    }
    const std::string source = argv[1];
    std::ifstream in(source);
    if (!in)
        return fail(source, 0, "cannot be read");
    std::vector<std::string> texts;
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t number = texts.size() + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.substr(0, tab).find_first_not_of("0123456789") != std::string::npos ||
            tab == 0)
            return fail(source, number, "not \"NNNN<TAB>text\"");
        if (std::stoul(line.substr(0, tab)) != texts.size())
            return fail(source, number, "literal number out of order");
        std::string text;
        if (!unescape(line.substr(tab + 1), text))
            return fail(source, number, "a character or escape the table does not take");
        if (text.size() > kMaxLength)
            return fail(source, number, "longer than 135 characters");
        texts.push_back(std::move(text));
    }
    if (texts.size() != kCount)
        return fail(source, texts.size(), "the table holds 4135 literals");

    std::ostringstream out;
    out << "// Generated from DefaultLiterals.txt by MakeLiteralTable; do not edit.\n"
        << "#include \"translations/DefaultLiterals.h\"\n\nnamespace velquist {\n\n"
        << "extern const char* const kDefaultLiteralTexts[DefaultLiterals::kCount];\n"
        << "const char* const kDefaultLiteralTexts[DefaultLiterals::kCount] = {\n";
    for (const std::string& text : texts)
        out << "    " << cLiteral(text) << ",\n";
    out << "};\n\n} // namespace velquist\n";
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << out.str();
    return file.good() ? 0 : fail(argv[2], 0, "cannot be written");
}
