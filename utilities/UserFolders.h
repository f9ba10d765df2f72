#pragma once
// The user's folders as the XDG conventions give them. Internal to hvu (not
// exported); HVLink and HVFileSystem use it.
//
// Implementation notes:
//  - The home folder is $HOME when it is an absolute path, else the home
//    folder of the user's password entry when that is absolute; otherwise
//    there is none and every lookup that needs it fails.
//  - Named folders (DESKTOP, DOCUMENTS, ...) come from user-dirs.dirs in
//    $XDG_CONFIG_HOME (default ~/.config), read here the way `xdg-user-dir`
//    reads it by running it as a shell script, for the lines that file is
//    meant to hold: XDG_<NAME>_DIR=<value>, the value in double quotes (with
//    backslash escapes), single quotes (taken literally) or bare, starting
//    with "$HOME" or "${HOME}" (replaced by the home folder text as it is) or
//    with "/". The last such line wins. Values that are relative, empty or
//    use any other expansion are skipped, so the default applies:
//    $HOME/Desktop for DESKTOP, $HOME for the others. (`xdg-user-dir` would
//    print a relative value as it is.)
//  - Application data is $XDG_DATA_HOME when absolute, else
//    $HOME/.local/share. Relative XDG base folders are ignored, as the
//    conventions ask.
//  - Nothing here creates a folder.
#include <string>

struct UserEnvironment
{
    std::string strHome;       // absolute, or empty when there is none
    std::string strConfigHome; // $XDG_CONFIG_HOME as set (may be empty)
    std::string strDataHome;   // $XDG_DATA_HOME as set (may be empty)

    // From this process's environment and password entry.
    static UserEnvironment FromProcess();
};

// The folder of XDG_<pszName>_DIR; false when it cannot be found.
bool GetUserDirectory(const UserEnvironment& env, const char* pszName, std::string& rPath);

// The application-data folder; false when it cannot be found.
bool GetUserDataFolder(const UserEnvironment& env, std::string& rPath);

// The value a user-dirs.dirs text gives XDG_<pszName>_DIR after the rules
// above; false when no line gives a usable one.
bool FindUserDirsValue(const std::string& strText, const char* pszName, const std::string& strHome,
                       std::string& rPath);
