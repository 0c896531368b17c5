/*
 * Tests the desktop-entry helpers and the search for installed files. DesktopExecPath is checked
 * against fixed expected strings. It is also checked through DecodeExecPath, which undoes the
 * key's escaping the way a desktop would read it, so awkward paths must come back unchanged.
 * DesktopEntryText is run on a small template and on the template shipped in the source tree.
 * FindHelpFile and InstalledDataFolder are checked on a prefix tree built inside a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TestFiles.h"
#include "app/DesktopEntry.h"
#include "app/InstalledFiles.h"

using namespace cavora;
namespace fs = std::filesystem;

namespace {

// What a desktop reads back from an Exec key: the string escapes of the key, the field-code
// escape, then the quoting of the first argument.
std::string DecodeExecPath(const std::string& value)
{
    // First pass, over the key's string escapes: \n, \r, \t and \s become newline, carriage
    // return, tab and space, and any other escaped character stands for itself. "%%" then becomes
    // a single "%". A lone backslash at the very end is copied unchanged.
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            unescaped += next == 'n'   ? '\n'
                         : next == 'r' ? '\r'
                         : next == 't' ? '\t'
                         : next == 's' ? ' '
                                       : next;
        } else if (value[i] == '%' && i + 1 < value.size() && value[i + 1] == '%') {
            unescaped += '%';
            ++i;
        } else {
            unescaped += value[i];
        }
    }
    // What is left must be one argument wrapped in double quotes.
    EXPECT_GE(unescaped.size(), 2u);
    EXPECT_EQ(unescaped.front(), '"');
    EXPECT_EQ(unescaped.back(), '"');
    std::string path;
    // Inside the quotes a backslash takes the next character literally, and a bare ", ` or $ fails
    // the test. For example, the key text "/srv/a\\\\b" becomes "/srv/a\\b" after the first pass
    // and /srv/a\b here.
    for (size_t i = 1; i + 1 < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (c == '\\') {
            path += unescaped[++i];
        } else {
            EXPECT_TRUE(c != '"' && c != '`' && c != '$') << "unescaped reserved character in "
                                                          << value;
            path += c;
        }
    }
    return path;
}

void Touch(const fs::path& file)
{
    fs::create_directories(file.parent_path());
    // The body is a short RTF text; the tests only look at where the file is found.
    std::ofstream(file) << "{\\rtf1 }";
}

}  // namespace

TEST(DesktopEntry, ExecPathIsQuotedAndEscaped)
{
    const struct {
        const char* path;
        const char* exec;
    } cases[] = {
        {"/usr/bin/cavora", R"("/usr/bin/cavora")"},
        {"/opt/my apps/cavora", R"("/opt/my apps/cavora")"},
        {"/srv/50%/cavora", R"("/srv/50%%/cavora")"},
        {"/srv/a\"b/cavora", R"("/srv/a\\"b/cavora")"},
        {"/srv/$HOME/cavora", R"("/srv/\\$HOME/cavora")"},
        {"/srv/a\\b/cavora", R"("/srv/a\\\\b/cavora")"},
    };
    for (const auto& c : cases) EXPECT_EQ(DesktopExecPath(c.path), c.exec) << c.path;
}

TEST(DesktopEntry, EveryPathReadsBackAsItself)
{
    // These paths carry a quote, a backtick, $, backslash, % and %%, a newline and a tab, each of
    // which must survive both layers of escaping.
    for (const std::string path :
         {"/usr/bin/cavora", "/home/o'neil/bin/cavora", "/a `b` $(c) \"d\" \\e %f %%/cavora",
          "/strano\nnome/cavora", "/tab\there/cavora"}) {
        EXPECT_EQ(DecodeExecPath(DesktopExecPath(path)), path);
    }
}

TEST(DesktopEntry, TemplateGetsTheProgramAndMayBeHidden)
{
    const std::string tmpl = "[Desktop Entry]\nName=Cavora\nExec=@EXEC@ %f\n";
    // @EXEC@ is replaced by the quoted path. Asking for a hidden entry appends NoDisplay=true,
    // first adding the final newline when the template lacks one.
    EXPECT_EQ(DesktopEntryText(tmpl, "/opt/c/cavora", false),
              "[Desktop Entry]\nName=Cavora\nExec=\"/opt/c/cavora\" %f\n");
    EXPECT_EQ(DesktopEntryText("[Desktop Entry]\nExec=@EXEC@ %f", "/x", true),
              "[Desktop Entry]\nExec=\"/x\" %f\nNoDisplay=true\n");
}

TEST(DesktopEntry, ShippedTemplateOpensKvxDocuments)
{
    // The shipped template is read from the source tree, located through CAVORA_SOURCE_DIR.
    std::ifstream in(std::string(CAVORA_SOURCE_DIR) + "/data/desktop/cavora.desktop.in");
    ASSERT_TRUE(in);
    const std::string tmpl((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string entry = DesktopEntryText(tmpl, "/usr/bin/cavora", true);
    EXPECT_NE(entry.find("\nExec=\"/usr/bin/cavora\" %f\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-cavora;\n"), std::string::npos) << entry;
    EXPECT_EQ(entry.find("@EXEC@"), std::string::npos);
    EXPECT_TRUE(entry.ends_with("\nNoDisplay=true\n"));
}

TEST(InstalledFiles, HelpIsFoundBesideTheProgramThenInTheDataFolder)
{
    test::TTempDir dir;
    const fs::path bin = dir.Path() / "prefix" / "bin";
    fs::create_directories(bin);
    const fs::path beside = bin / kHelpFileName;
    const fs::path installed = dir.Path() / "prefix" / "share" / "cavora" / kHelpFileName;

    EXPECT_EQ(fs::path(FindHelpFile(bin.string())), beside);  // none: named where looked first
    Touch(installed);
    // With only the installed copy present, it is found in share/cavora under the prefix, next to
    // bin.
    EXPECT_EQ(fs::path(FindHelpFile(bin.string())), installed);
    Touch(beside);
    // Once both copies exist, the one beside the program wins.
    EXPECT_EQ(fs::path(FindHelpFile(bin.string())), beside);
    EXPECT_EQ(fs::path(InstalledDataFolder(bin.string())), installed.parent_path());
}
