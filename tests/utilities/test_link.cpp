// HVLink: desktop shortcuts as shell-link files, checked with lnkinfo
// (liblnk-utils) and read back; the reader over hand-made fixtures.
#include "utilities/HVLink.h"
#include "utilities/ShellLinkFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "TempHome.h"

namespace fs = std::filesystem;

namespace
{

// The HRESULTs CreateShortcut returns when a parent folder is missing and when the name cannot be
// written.
constexpr LONG kPathNotFound = static_cast<LONG>(0x80070003);
constexpr LONG kAccessDenied = static_cast<LONG>(0x80070005);

// With no user-dirs.dirs file, the desktop is the Desktop folder in the temporary home.
std::string Desktop(const TempHome& home) { return home / "Desktop"; }

// Paths relative to dir, folders included, so a test can check that nothing else was made.
std::set<std::string> FilesBelow(const std::string& dir)
{
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// The value of a "Name : value" line of lnkinfo's report; nullopt when the
// line is absent.
std::optional<std::string> LnkInfoField(const std::string& report, const std::string& name)
{
    // The search expects the field name between tabs. The value runs from after the next ": " to
    // the end of that line, or to the end of the report when no newline follows.
    size_t at = report.find("\t" + name + "\t");
    if (at == std::string::npos)
        return std::nullopt;
    at = report.find(": ", at);
    const size_t end = report.find('\n', at);
    return report.substr(at + 2, end - at - 2);
}

// TESSELON_TEST_DATA names the test data folder and is set at build time.
std::string Fixture(const std::string& name) { return std::string(TESSELON_TEST_DATA) + "/lnk/" + name; }

TEST(HVLinkTest, NamesResolveInsideTheDesktopOnly)
{
    TempHome home;
    fs::create_directories(Desktop(home) + "/Sub");
    // Folders that already carry a .lnk name: Taken.lnk blocks the "Taken" shortcut, and Links.lnk
    // serves as a parent folder.
    fs::create_directories(Desktop(home) + "/Taken.lnk");
    fs::create_directories(Desktop(home) + "/Links.lnk");
    struct Row
    {
        const char* name;
        LONG result;
        const char* file; // below the desktop; null when none is made
    };
    // ".lnk" is appended unless it already appears, in any case, in the name's last part. Names
    // that leave the desktop, are absolute or are empty get E_INVALIDARG.
    const Row rows[] = {
        {"Tools", S_OK, "Tools.lnk"},
        {"Caps.LNK", S_OK, "Caps.LNK"},                 // the ".lnk" test ignores case
        {"my.lnk.backup", S_OK, "my.lnk.backup"},       // ".lnk" anywhere counts
        {"Sub/Inner", S_OK, "Sub/Inner.lnk"},
        {"Sub\\Back", S_OK, "Sub/Back.lnk"},            // either separator
        {"Links.lnk/Inner", S_OK, "Links.lnk/Inner.lnk"}, // only the last part counts
        {"Missing/Inner", kPathNotFound, nullptr},      // folders are not made
        {"Taken", kAccessDenied, nullptr},              // a folder holds the name
        {"../Escape", E_INVALIDARG, nullptr},
        {"Sub/../../Escape", E_INVALIDARG, nullptr},
        {"..\\Escape", E_INVALIDARG, nullptr},
        {"/tmp/Absolute", E_INVALIDARG, nullptr},
        {"\\Absolute", E_INVALIDARG, nullptr},
        {"C:\\Absolute", E_INVALIDARG, nullptr},
        {"", E_INVALIDARG, nullptr},
    };
    HVLink link;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Empty arguments; false asks for a shortcut, not a folder.
        EXPECT_EQ(link.CreateShortcut("/usr/bin/env", "", row.name, false), row.result);
        if (row.file)
        {
            // The reader joins target and arguments with one space, so empty arguments leave a
            // trailing space.
            EXPECT_EQ(link.GetShortcutTarget((Desktop(home) + "/" + row.file).c_str()), CString("/usr/bin/env "));
        }
    }
    // The refused names made no files and no folders.
    EXPECT_EQ(FilesBelow(home.Path()),
              (std::set<std::string>{"Desktop", "Desktop/Sub", "Desktop/Taken.lnk", "Desktop/Tools.lnk",
                                     "Desktop/Caps.LNK", "Desktop/my.lnk.backup", "Desktop/Sub/Inner.lnk",
                                     "Desktop/Sub/Back.lnk", "Desktop/Links.lnk",
                                     "Desktop/Links.lnk/Inner.lnk"}));
}

TEST(HVLinkTest, DesktopComesFromUserDirs)
{
    TempHome home;
    // XDG_DESKTOP_DIR, with $HOME expanded, names the desktop instead of Desktop.
    home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    fs::create_directories(home / "Schreibtisch");
    EXPECT_EQ(HVLink().CreateShortcut("/usr/bin/env", "", "Tools", false), S_OK);
    EXPECT_TRUE(fs::exists(home / "Schreibtisch/Tools.lnk"));
    // A desktop folder that does not exist is not made.
    home.Write(".config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Gone\"\n");
    // A desktop named there that does not exist gives the path-not-found result.
    EXPECT_EQ(HVLink().CreateShortcut("/usr/bin/env", "", "Tools", false), kPathNotFound);
}

TEST(HVLinkTest, LnkinfoReadsWhatWeWrite)
{
    if (!HaveProgram("lnkinfo"))
        GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    TempHome home;
    fs::create_directories(Desktop(home));
    home.Write("data dir/run.fas", ">a\nACGT\n");
    // The path runs past 260 characters and the arguments past 1024, to show that neither is cut.
    const std::string longPath = "/srv/" + std::string(150, 'p') + "/" + std::string(150, 'q') + ".fas";
    const std::string longArgs = std::string(1500, 'a') + " " + std::string(600, 'b');
    struct Row
    {
        std::string target;
        std::string arguments;
    };
    const Row rows[] = {
        {"/usr/bin/env", "--foo bar"},
        {home / "data dir/run.fas", ""},
        {"/tmp/donn\u00e9es/\u00e9t\u00e9.txt", "-o caf\u00e9 \u2603"},
        {longPath, longArgs}, // past 260 and 1024 characters: nothing is cut
    };
    HVLink link;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.target);
        // Each row replaces the same Link.lnk.
        ASSERT_EQ(link.CreateShortcut(row.target.c_str(), row.arguments.c_str(), "Link", false), S_OK);
        const std::string file = Desktop(home) + "/Link.lnk";
        const std::string report = RunAndRead("lnkinfo " + ShellQuote(file) + " 2>&1");
        EXPECT_EQ(LnkInfoField(report, "Local path"), row.target) << report;
        const auto arguments = LnkInfoField(report, "Command line arguments");
        // lnkinfo prints no arguments line when the shortcut has none.
        EXPECT_EQ(arguments, row.arguments.empty() ? std::nullopt : std::optional<std::string>(row.arguments))
            << report;
        EXPECT_EQ(link.GetShortcutTarget(file.c_str()).str(), row.target + " " + row.arguments);
    }
}

TEST(HVLinkTest, ExistingTargetsLendAttributesAndSize)
{
    if (!HaveProgram("lnkinfo"))
        GTEST_SKIP() << "lnkinfo (liblnk-utils) is not installed";
    TempHome home;
    fs::create_directories(Desktop(home));
    home.Write("five.txt", "12345");
    HVLink link;
    // An existing target lends its attributes and size to the shortcut; a folder target is marked
    // as a directory.
    ASSERT_EQ(link.CreateShortcut((home / "five.txt").c_str(), "", "File", false), S_OK);
    ASSERT_EQ(link.CreateShortcut(home.Path().c_str(), "", "Folder", false), S_OK);
    const std::string file = RunAndRead("lnkinfo " + ShellQuote(Desktop(home) + "/File.lnk"));
    const std::string folder = RunAndRead("lnkinfo " + ShellQuote(Desktop(home) + "/Folder.lnk"));
    // five.txt holds 5 bytes.
    EXPECT_EQ(LnkInfoField(file, "File size"), "5 bytes");
    EXPECT_NE(file.find("FILE_ATTRIBUTE_NORMAL"), std::string::npos) << file;
    EXPECT_NE(folder.find("FILE_ATTRIBUTE_DIRECTORY"), std::string::npos) << folder;
}

TEST(HVLinkTest, RelativeTargetIsTakenFromTheCurrentFolder)
{
    TempHome home;
    fs::create_directories(Desktop(home));
    HVLink link;
    // A relative target is made absolute against the current folder when the shortcut is written.
    ASSERT_EQ(link.CreateShortcut("rel/x.fas", "", "Rel", false), S_OK);
    EXPECT_EQ(link.GetShortcutTarget((Desktop(home) + "/Rel.lnk").c_str()).str(),
              fs::current_path().string() + "/rel/x.fas ");
}

TEST(HVLinkTest, ReplacingAShortcutLeavesNoTemporaryFile)
{
    TempHome home;
    fs::create_directories(Desktop(home));
    HVLink link;
    ASSERT_EQ(link.CreateShortcut("/bin/first", "1", "Tools", false), S_OK);
    // The second call replaces the file. Only Tools.lnk remains afterwards, so no temporary file
    // used to write it is left.
    ASSERT_EQ(link.CreateShortcut("/bin/second", "", "Tools", false), S_OK);
    // The reader also appends ".lnk" to the bare name "Tools".
    EXPECT_EQ(link.GetShortcutTarget((Desktop(home) + "/Tools").c_str()), CString("/bin/second "));
    EXPECT_EQ(FilesBelow(Desktop(home)), std::set<std::string>{"Tools.lnk"});
}

TEST(HVLinkTest, RefusesWhatTheFileCannotHold)
{
    TempHome home;
    fs::create_directories(Desktop(home));
    struct Row
    {
        const char* what;
        std::string target;
        std::string arguments;
    };
    // Each row must give E_INVALIDARG: the strings must be non-empty UTF-8 without NUL, and 65536
    // units is one more than a 16-bit count can hold.
    const Row rows[] = {
        {"empty target", "", ""},
        {"target not UTF-8", "/tmp/\xff.txt", ""},
        {"arguments not UTF-8", "/bin/x", "\xc3"},
        {"NUL in the target", std::string("/bin/x\0y", 8), ""},
        {"arguments past 65535 units", "/bin/x", std::string(65536, 'a')},
    };
    HVLink link;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(link.CreateShortcut(CString(row.target), CString(row.arguments), "Bad", false), E_INVALIDARG);
    }
    // Refused shortcuts leave no file behind.
    EXPECT_TRUE(fs::is_empty(Desktop(home)));
}

TEST(HVLinkTest, ReadOnlyDesktopIsAccessDenied)
{
    // The superuser is not bound by the mode set below.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    TempHome home;
    fs::create_directories(Desktop(home));
    // Mode 0555 removes write permission from the desktop.
    chmod(Desktop(home).c_str(), 0555);
    EXPECT_EQ(HVLink().CreateShortcut("/bin/x", "", "Tools", false), kAccessDenied);
    // The folder case reports failure as -1, not as an HRESULT.
    EXPECT_EQ(HVLink().CreateShortcut("", "", "Folder", true), -1);
}

TEST(HVLinkTest, FolderCaseMakesOneFolder)
{
    TempHome home;
    fs::create_directories(Desktop(home));
    HVLink link;
    // With the folder flag the name becomes a folder. The result is 0 on success, -1 when the
    // folder exists or its parent is missing, and E_INVALIDARG for a name outside the desktop. No
    // ".lnk" is added.
    EXPECT_EQ(link.CreateShortcut("", "", "Projects", true), 0);
    EXPECT_TRUE(fs::is_directory(Desktop(home) + "/Projects"));
    EXPECT_EQ(link.CreateShortcut("", "", "Projects", true), -1);      // exists already
    EXPECT_EQ(link.CreateShortcut("", "", "Missing/Deep", true), -1);  // no parents made
    EXPECT_EQ(link.CreateShortcut("", "", "Projects/Deep.lnk", true), 0); // no extension rule
    EXPECT_EQ(link.CreateShortcut("", "", "../Out", true), E_INVALIDARG);
    EXPECT_EQ(FilesBelow(home.Path()),
              (std::set<std::string>{"Desktop", "Desktop/Projects", "Desktop/Projects/Deep.lnk"}));
}

TEST(HVLinkTest, ReadsFixturesAndRefusesBrokenOnes)
{
    struct Row
    {
        const char* file;
        const char* answer;
    };
    // Every broken or missing file gives an empty string, never a partial answer.
    const Row rows[] = {
        {"good_codepage.lnk", "C:\\Tools\\run.exe -v input.fas"},
        {"good_network.lnk", "\\\\lab\\share\\seq\\run.fas --all"}, // network path first
        {"good_cp1252.lnk", "C:\\donn\u00e9es\\a.txt "},
        {"good_unicode.lnk", "C:\\\u03b1\u03b2\U0001F600\\a.txt x"},
        {"broken_short_header.lnk", ""},
        {"broken_clsid.lnk", ""},
        {"broken_linkinfo_size.lnk", ""},
        {"broken_suffix_offset.lnk", ""},
        {"broken_unterminated_path.lnk", ""},
        {"broken_args_count.lnk", ""},
        {"broken_idlist_size.lnk", ""},
        {"broken_extra_block.lnk", ""},
        {"broken_netname_offset.lnk", ""},
        {"no_such_file.lnk", ""},
    };
    HVLink link;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(link.GetShortcutTarget(Fixture(row.file).c_str()).str(), row.answer);
    }
}

TEST(HVLinkTest, ReaderAppendsLnkAndUsesTheCurrentFolder)
{
    TempHome home;
    // A folder named a.lnk is not read as a shortcut.
    fs::create_directories(home / "a.lnk"); // a folder is no shortcut
    // The reader must not block on opening a FIFO that has no writer.
    ASSERT_EQ(mkfifo((home / "pipe.lnk").c_str(), 0600), 0); // nor a pipe: no waiting for a writer
    fs::create_directories(home / "in.lnk");
    fs::copy_file(Fixture("good_network.lnk"), home / "in.lnk/net.lnk");
    const fs::path saved = fs::current_path();
    // The reader resolves relative names against the current folder. The folder is restored before
    // the checks, so a failure does not leave the process elsewhere.
    fs::current_path(std::string(TESSELON_TEST_DATA) + "/lnk");
    HVLink link;
    const CString byName = link.GetShortcutTarget("good_network");
    // ".lnk" is found in any case, so nothing is appended. The name differs in case from the
    // fixture, so no file matches it.
    const CString byCaps = link.GetShortcutTarget("GOOD_NETWORK.LNK"); // used as given: no such file
    fs::current_path(saved);
    EXPECT_EQ(byName, CString("\\\\lab\\share\\seq\\run.fas --all"));
    EXPECT_EQ(byCaps, CString(""));
    EXPECT_EQ(link.GetShortcutTarget((home / "a").c_str()), CString(""));
    EXPECT_EQ(link.GetShortcutTarget((home / "pipe").c_str()), CString(""));
    // ".lnk" is looked for only in the last part, so "net" becomes net.lnk inside the in.lnk
    // folder.
    EXPECT_EQ(link.GetShortcutTarget((home / "in.lnk/net").c_str()), byName); // a folder's ".lnk" does not count
}

TEST(ShellLinkFileTest, EveryTruncationIsRefused)
{
    ShellLinkFields fields;
    fields.strTarget = "/tmp/\u00e9t\u00e9/run.fas";
    fields.strArguments = "--all";
    std::string bytes;
    // BuildShellLink and ParseShellLink work on bytes in memory, with no file involved.
    ASSERT_TRUE(BuildShellLink(fields, bytes));
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    ShellLinkTarget target;
    ASSERT_TRUE(ParseShellLink(p, bytes.size(), target));
    EXPECT_EQ(target.strLocalPath, fields.strTarget);
    EXPECT_EQ(target.strArguments, "--all");
    // Only the terminal extra-data block may be missing.
    for (size_t n = 0; n + 4 < bytes.size(); ++n)
        EXPECT_FALSE(ParseShellLink(p, n, target)) << n;
}

} // namespace
