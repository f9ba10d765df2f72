// HVFileSystem: extensions, unique names, and the user's folders checked
// against xdg-user-dir (xdg-user-dirs) in a temporary home folder.
#include "utilities/HVFileSystem.h"
#include "utilities/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "TempHome.h"

namespace fs = std::filesystem;

namespace
{

// "~" at the start of an expectation stands for the temporary home.
std::string AtHome(const TempHome& home, const std::string& s)
{
    // Only a leading "~" is replaced, so "~/Desktop" becomes the home path followed by "/Desktop";
    // other text is returned as it is.
    return !s.empty() && s[0] == '~' ? home.Path() + s.substr(1) : s;
}

// xdg-user-dir inherits this process's environment, so it sees the temporary home; one trailing
// newline is dropped before comparing.
std::string XdgUserDir(const char* name)
{
    std::string out = RunAndRead(std::string("xdg-user-dir ") + name);
    if (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// Only the extension of the last path part changes, and both '\\' and '/' end a part. A full stop
// in a folder name or at the start of a name is not an extension, and an empty extension leaves
// the full stop.
TEST(HVFileSystemTest, SetExtentionReplacesTheLastPartsExtension)
{
    struct Row
    {
        const char* path;
        const char* extension;
        const char* result;
    };
    const Row rows[] = {
        {"C:\\data\\run.1.abi", "txt", "C:\\data\\run.1.txt"},
        {"C:\\data\\notes", "txt", "C:\\data\\notes.txt"},
        {"notes.old", "txt", "notes.txt"},
        {"C:\\data\\run.abi", "", "C:\\data\\run."}, // an empty extension keeps the full stop
        {"/home/u/run.1.abi", "txt", "/home/u/run.1.txt"},
        {"/data/v1.2/notes", "fas", "/data/v1.2/notes.fas"}, // a full stop in a folder is no extension
        {"dir/.profile", "bak", "dir/.profile.bak"},         // leading full stop only: kept whole
        {"dir/trail.", "txt", "dir/trail.txt"},              // trailing full stop: dropped
        {"mixed/dir\\x.y", "z", "mixed/dir\\x.z"},
        {"", "txt", ".txt"},
    };
    HVFileSystem fsys;
    for (const Row& row : rows)
    {
        CString path = row.path;
        // SetExtention changes path in place.
        fsys.SetExtention(path, row.extension);
        EXPECT_EQ(path, CString(row.result)) << row.path;
    }
}

// Tries base.ext, then base_1.ext, base_2.ext and so on, and returns the first name under which
// nothing exists. With seq.fas and seq_1.fas present the answer is seq_2.fas. The folder argument
// gets a trailing separator as well.
TEST(HVFileSystemTest, UniqueFileNameSkipsEverythingTaken)
{
    TempHome home;
    const std::string out = home / "out";
    home.Write("out/seq.fas", "");
    home.Write("out/seq_1.fas", "");
    // The link itself exists even though its target does not, and that is enough to make the name
    // taken.
    fs::create_symlink(home / "nowhere", out + "/run.fas"); // dangling: still taken
    home.Write("out/alone.fas", "");
    home.Write("plainfile", "");
    struct Row
    {
        std::string folder;
        const char* base;
        const char* extension;
        std::string folderAfter;
        std::string result;
    };
    // The separator added follows the folder's style: "C:\\out" gains a backslash, and an empty
    // folder becomes "/". alone.txt is free because only alone.fas exists.
    const Row rows[] = {
        {out, "seq", "fas", out + "/", out + "/seq_2.fas"},
        {out + "/", "new", "fas", out + "/", out + "/new.fas"}, // the number 0 never shows
        {out, "run", "fas", out + "/", out + "/run_1.fas"},
        {out, "alone", "txt", out + "/", out + "/alone.txt"},
        {"C:\\out", "seq", "fas", "C:\\out\\", "C:\\out\\seq.fas"},
        {"", "hvu-unique-test", "fas", "/", "/hvu-unique-test.fas"},
        // Every candidate fails with "not a folder": taken, so it gives up.
        {home / "plainfile", "seq", "fas", home / "plainfile/", ""},
    };
    HVFileSystem fsys;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.folder + " " + row.base);
        CString folder = row.folder.c_str();
        CString extension = row.extension;
        CString base = row.base;
        // folder is passed by reference and comes back with its separator, checked on the next
        // line.
        EXPECT_EQ(fsys.GetUniqueFileName(folder, extension, base).str(), row.result);
        EXPECT_EQ(folder.str(), row.folderAfter);
    }
}

// Each row writes user-dirs.dirs into a fresh temporary home and compares the library's documents
// folder (GetShellFolder) and desktop folder with the expectations, and with xdg-user-dir where
// peerAgrees. With no value, documents falls back to the home folder and the desktop to ~/Desktop.
TEST(HVFileSystemTest, FoldersAgreeWithXdgUserDir)
{
    if (!HaveProgram("xdg-user-dir"))
        GTEST_SKIP() << "xdg-user-dir (xdg-user-dirs) is not installed";
    struct Row
    {
        const char* what;
        const char* file;      // user-dirs.dirs text; null for no file
        bool configHome;       // file in $XDG_CONFIG_HOME=~/cfg instead of ~/.config
        const char* documents; // expected, "~" for the home folder
        const char* desktop;
        bool peerAgrees;
    };
    // "$HOME/" alone gives the home folder with a slash. Rows where xdg-user-dir differs assert
    // the difference, so a change on either side shows up.
    const Row rows[] = {
        {"no file", nullptr, false, "~", "~/Desktop", true},
        {"as xdg-user-dirs-update writes it",
         "# This file is written by xdg-user-dirs-update\n"
         "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n",
         false, "~/Documents", "~/Desktop", true},
        {"absolute", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\nXDG_DESKTOP_DIR=\"/srv/desk\"\n", false, "/srv/docs",
         "/srv/desk", true},
        {"space in the name", "XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\n", false, "~/My Documents", "~/Desktop",
         true},
        {"braced HOME", "XDG_DESKTOP_DIR=\"${HOME}/Bureau\"\n", false, "~", "~/Bureau", true},
        {"unquoted", "XDG_DOCUMENTS_DIR=$HOME/Bare\n", false, "~/Bare", "~/Desktop", true},
        {"single quotes", "XDG_DOCUMENTS_DIR='/srv/quoted'\n", false, "/srv/quoted", "~/Desktop", true},
        {"last line wins", "XDG_DOCUMENTS_DIR=\"$HOME/One\"\nXDG_DOCUMENTS_DIR=\"$HOME/Two\"\n", false, "~/Two",
         "~/Desktop", true},
        {"disabled folder", "XDG_DESKTOP_DIR=\"$HOME/\"\n", false, "~", "~/", true},
        {"empty value", "XDG_DOCUMENTS_DIR=\"\"\n", false, "~", "~/Desktop", true},
        {"indent and comment", "  XDG_DOCUMENTS_DIR=\"$HOME/Ws\" # mine\n", false, "~/Ws", "~/Desktop", true},
        {"commented out", "# XDG_DOCUMENTS_DIR=\"$HOME/No\"\n", false, "~", "~/Desktop", true},
        // A carriage return ends the value here; the shell keeps it in the name.
        {"CR LF line ends", "XDG_DOCUMENTS_DIR=\"$HOME/Crlf\"\r\n", false, "~/Crlf", "~/Desktop", false},
        {"XDG_CONFIG_HOME", "XDG_DOCUMENTS_DIR=\"$HOME/FromCfg\"\n", true, "~/FromCfg", "~/Desktop", true},
        // Relative values are ignored here; xdg-user-dir prints them as they are.
        {"relative", "XDG_DOCUMENTS_DIR=\"Documents\"\n", false, "~", "~/Desktop", false},
    };
    HVFileSystem fsys;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new TempHome per row gives a fresh home with the XDG variables cleared; its destructor
        // also undoes the XDG_CONFIG_HOME set below.
        TempHome home;
        if (row.configHome)
            setenv("XDG_CONFIG_HOME", (home / "cfg").c_str(), 1);
        if (row.file)
            home.Write(row.configHome ? "cfg/user-dirs.dirs" : ".config/user-dirs.dirs", row.file);
        const std::string documents = fsys.GetShellFolder(HVFileSystem::FolderPersonal).str();
        std::string desktop;
        // FromProcess reads the environment at this point, after the setenv above.
        ASSERT_TRUE(GetUserDirectory(UserEnvironment::FromProcess(), "DESKTOP", desktop));
        EXPECT_EQ(documents, AtHome(home, row.documents));
        EXPECT_EQ(desktop, AtHome(home, row.desktop));
        if (row.peerAgrees)
        {
            EXPECT_EQ(documents, XdgUserDir("DOCUMENTS"));
            EXPECT_EQ(desktop, XdgUserDir("DESKTOP"));
        }
        else
        {
            // Only documents is compared in these rows, because they change only the documents
            // line.
            EXPECT_NE(documents, XdgUserDir("DOCUMENTS"));
        }
    }
}

// The data folder is XDG_DATA_HOME when that is absolute, and otherwise home plus "/.local/share";
// nothing is created on disk.
TEST(HVFileSystemTest, AppDataFollowsXdgDataHome)
{
    struct Row
    {
        const char* dataHome; // null: unset
        const char* result;
    };
    const Row rows[] = {
        {nullptr, "~/.local/share"},
        {"/srv/data", "/srv/data"},
        {"relative/data", "~/.local/share"}, // relative: ignored
        {"", "~/.local/share"},
    };
    HVFileSystem fsys;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.dataHome ? row.dataHome : "(unset)");
        TempHome home;
        if (row.dataHome)
            setenv("XDG_DATA_HOME", row.dataHome, 1);
        EXPECT_EQ(fsys.GetShellFolder(HVFileSystem::FolderAppData).str(), AtHome(home, row.result));
        EXPECT_FALSE(fs::exists(home / ".local")); // nothing is made
    }
}

TEST(HVFileSystemTest, OtherFolderNumbersGiveEmptyText)
{
    TempHome home;
    HVFileSystem fsys;
    // None of these ids gives a folder; each yields empty text.
    for (const int id : {0, 16, -1, 27, 4})
        EXPECT_EQ(fsys.GetShellFolder(id), CString("")) << id;
}

TEST(UserFoldersTest, NoHomeFolderFindsOnlyAbsoluteAnswers)
{
    TempHome home; // holds the config folder only; the environment below has no home
    home.Write("cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");
    // A hand-built environment ignores the process's HOME, so at first there is no home, config or
    // data folder, and nothing is found.
    UserEnvironment env;
    std::string path;
    EXPECT_FALSE(GetUserDirectory(env, "DESKTOP", path));
    EXPECT_FALSE(GetUserDirectory(env, "DOCUMENTS", path));
    EXPECT_FALSE(GetUserDataFolder(env, path));

    env.strConfigHome = home / "cfg";
    env.strDataHome = "/srv/data";
    // Once the config and data folders are set, only answers that need no home are found.
    EXPECT_FALSE(GetUserDirectory(env, "DESKTOP", path)); // "$HOME/..." needs a home
    ASSERT_TRUE(GetUserDirectory(env, "DOCUMENTS", path));
    EXPECT_EQ(path, "/srv/docs");
    ASSERT_TRUE(GetUserDataFolder(env, path));
    EXPECT_EQ(path, "/srv/data");
}

TEST(UserFoldersTest, APipeInPlaceOfTheFileIsNotWaitedFor)
{
    TempHome home;
    fs::create_directories(home / ".config");
    // A FIFO in the file's place; reading must not block on it, and the answer falls back to the
    // home folder.
    ASSERT_EQ(mkfifo((home / ".config/user-dirs.dirs").c_str(), 0600), 0);
    EXPECT_EQ(HVFileSystem().GetShellFolder(HVFileSystem::FolderPersonal).str(), home.Path());
}

TEST(UserFoldersTest, ValuesTheShellWouldExpandFurtherAreSkipped)
{
    const char* const lines[] = {
        "XDG_DOCUMENTS_DIR=\"$HOMEDIR/x\"",   // another variable
        "XDG_DOCUMENTS_DIR=\"/a/$USER\"",     // expansion after the start
        "XDG_DOCUMENTS_DIR=\"`pwd`/x\"",      // command substitution
        "XDG_DOCUMENTS_DIR=/a;rm",            // a second command
        "XDG_DOCUMENTS_DIR=\"/unclosed",      // unclosed quote
        "XDG_DOCUMENTS_DIR = \"/spaced\"",    // not an assignment to the shell
        "XDG_DOCUMENTS_DIR='$HOME/literal'",  // single quotes keep "$HOME": relative
    };
    // Each line is rejected: FindUserDirsValue returns false and leaves path as it was.
    for (const char* line : lines)
    {
        std::string path = "unchanged";
        EXPECT_FALSE(FindUserDirsValue(line, "DOCUMENTS", "/home/u", path)) << line;
        EXPECT_EQ(path, "unchanged");
    }
    std::string path;
    ASSERT_TRUE(FindUserDirsValue("XDG_DOCUMENTS_DIR=\"$HOME/a\\\"b\\\\c\"", "DOCUMENTS", "/home/u", path));
    EXPECT_EQ(path, "/home/u/a\"b\\c"); // backslash escapes inside double quotes
}

} // namespace
