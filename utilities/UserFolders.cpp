/*
 * Works out the user's home, config and data folders from the environment and the password entry,
 * and looks up named folders in user-dirs.dirs. FromProcess gathers the raw values once.
 * GetUserDirectory reads the file under the config home and passes its text to FindUserDirsValue,
 * which hands each matching line's value to ParseValue; when that fails it falls back to
 * home-based defaults. No state is shared between calls.
 */
#include "utilities/UserFolders.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// user-dirs.dirs is a few hundred bytes; anything far larger is not one.
constexpr long kMaxUserDirsFile = 1 << 20;

std::string Env(const char* pszName)
{
    const char* p = std::getenv(pszName);
    return p ? p : "";
}

bool IsAbsolute(const std::string& s) { return !s.empty() && s[0] == '/'; }

// Opening never waits: a pipe in the file's place is refused, not read.
bool ReadSmallFile(const std::string& strPath, std::string& rText)
{
    // O_NONBLOCK keeps open from waiting on a FIFO, which the S_ISREG check then refuses; O_NOCTTY
    // keeps a terminal from becoming the controlling terminal.
    const int fd = open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // st_size is only a first check because the file may grow after fstat, so the loop checks the
    // running total against the same 1 MiB limit.
    bool bOk = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxUserDirsFile;
    rText.clear();
    char buf[4096];
    while (bOk)
    {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // A read error other than EINTR, or going past the limit, fails the whole read. A return
        // of 0 is end of file and keeps bOk.
        if (n < 0 || rText.size() + static_cast<size_t>(n) > static_cast<size_t>(kMaxUserDirsFile))
            bOk = false;
        if (n <= 0)
            break;
        rText.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return bOk;
}

// The shell word at line[i]: quotes removed, escapes applied, a leading
// $HOME or ${HOME} replaced. False for anything the shell would expand or
// treat specially, and for an unclosed quote.
bool ParseValue(const std::string& line, size_t i, const std::string& strHome, std::string& rValue)
{
    rValue.clear();
    bool bAny = false; // something (even empty quotes) has been read
    // Expands only at the very start of the value. "$HOME" must not be followed by a letter, digit
    // or underscore, so "$HOMEDIR" is refused. An empty home is also refused rather than expanded
    // to nothing.
    const auto expandHome = [&](size_t& k) -> bool {
        // At the very start of the value only.
        if (bAny || !rValue.empty())
            return false;
        if (line.compare(k, 5, "$HOME") == 0 && (k + 5 == line.size() || !(std::isalnum(static_cast<unsigned char>(line[k + 5])) || line[k + 5] == '_')))
            k += 5;
        else if (line.compare(k, 7, "${HOME}") == 0)
            k += 7;
        else
            return false;
        if (strHome.empty())
            return false;
        rValue = strHome;
        bAny = true;
        return true;
    };
    while (i < line.size())
    {
        const char c = line[i];
        // Unquoted whitespace ends the word and the rest of the line is ignored. Treating '\r' as
        // whitespace lets CRLF files parse.
        if (c == ' ' || c == '\t' || c == '\r')
            break;
        if (c == '"')
        {
            ++i;
            // A '$' is accepted only right after the opening quote and only at the start of the
            // value: "$HOME/x" works, but "a$HOME" and x"$HOME" fail.
            bool bFirst = true;
            while (true)
            {
                if (i >= line.size())
                    return false;
                const char d = line[i];
                if (d == '"')
                {
                    ++i;
                    break;
                }
                if (d == '$')
                {
                    if (!bFirst || !expandHome(i))
                        return false;
                }
                else if (d == '`')
                    return false;
                else if (d == '\\' && i + 1 < line.size() && std::strchr("\"\\$`", line[i + 1]))
                {
                    rValue += line[i + 1];
                    i += 2;
                }
                else
                {
                    rValue += d;
                    ++i;
                }
                bFirst = false;
            }
            bAny = true;
        }
        else if (c == '\'')
        {
            // Single-quoted text is copied as it is, with no escapes.
            const size_t nEnd = line.find('\'', i + 1);
            if (nEnd == std::string::npos)
                return false;
            rValue.append(line, i + 1, nEnd - i - 1);
            i = nEnd + 1;
            bAny = true;
        }
        else if (c == '\\')
        {
            // A trailing backslash would continue the line in the shell. Lines are parsed one by
            // one here, so it is refused.
            if (i + 1 >= line.size())
                return false;
            rValue += line[i + 1];
            i += 2;
            bAny = true;
        }
        else if (c == '$')
        {
            if (!expandHome(i))
                return false;
        }
        else if (std::strchr(";&|<>()`*?[~", c))
            return false;
        else
        {
            rValue += c;
            ++i;
            bAny = true;
        }
    }
    return true;
}

} // namespace

UserEnvironment UserEnvironment::FromProcess()
{
    UserEnvironment env;
    env.strHome = Env("HOME");
    if (!IsAbsolute(env.strHome))
    {
        env.strHome.clear();
        // sysconf can return -1 when there is no limit, which gives 16384 bytes. If that buffer is
        // too small, getpwuid_r fails and the home stays empty.
        long nBuf = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(nBuf > 0 ? static_cast<size_t>(nBuf) : 16384);
        passwd pw{};
        passwd* pResult = nullptr;
        if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &pResult) == 0 && pResult && pResult->pw_dir &&
            pResult->pw_dir[0] == '/')
            env.strHome = pResult->pw_dir;
    }
    env.strConfigHome = Env("XDG_CONFIG_HOME");
    env.strDataHome = Env("XDG_DATA_HOME");
    return env;
}

bool FindUserDirsValue(const std::string& strText, const char* pszName, const std::string& strHome,
                       std::string& rPath)
{
    // "DESKTOP" gives the key "XDG_DESKTOP_DIR=". It must follow only leading blanks, so a "#
    // XDG_DESKTOP_DIR=" line never matches.
    const std::string strKey = std::string("XDG_") + pszName + "_DIR=";
    bool bFound = false;
    size_t nStart = 0;
    while (nStart < strText.size())
    {
        size_t nEnd = strText.find('\n', nStart);
        if (nEnd == std::string::npos)
            nEnd = strText.size();
        const std::string line = strText.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;

        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, strKey.size(), strKey) != 0)
            continue;
        std::string strValue;
        // Each later usable line overwrites rPath, so the last one wins. rPath is left alone when
        // no line is usable.
        if (ParseValue(line, i + strKey.size(), strHome, strValue) && IsAbsolute(strValue))
        {
            rPath = strValue;
            bFound = true;
        }
    }
    return bFound;
}

bool GetUserDirectory(const UserEnvironment& env, const char* pszName, std::string& rPath)
{
    // The config home is used only when absolute; otherwise it is ~/.config, or none without a
    // home.
    const std::string strConfig =
        IsAbsolute(env.strConfigHome) ? env.strConfigHome : (env.strHome.empty() ? "" : env.strHome + "/.config");
    std::string strText;
    if (!strConfig.empty() && ReadSmallFile(strConfig + "/user-dirs.dirs", strText) &&
        FindUserDirsValue(strText, pszName, env.strHome, rPath))
        return true;
    if (env.strHome.empty())
        return false;
    // Reached when the file is missing, unreadable or too large, or gives no usable line.
    rPath = std::strcmp(pszName, "DESKTOP") == 0 ? env.strHome + "/Desktop" : env.strHome;
    return true;
}

bool GetUserDataFolder(const UserEnvironment& env, std::string& rPath)
{
    if (IsAbsolute(env.strDataHome))
        rPath = env.strDataHome;
    else if (!env.strHome.empty())
        rPath = env.strHome + "/.local/share";
    else
        return false;
    return true;
}
