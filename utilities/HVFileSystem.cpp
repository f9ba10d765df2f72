/*
 * Path helpers that replace a path's extension, find a file name not yet taken in a folder, and
 * map two folder ids to user folders found from the process environment. GetUniqueFileName tries
 * the bare base name, then adds _1, _2 and so on.
 */
#include "utilities/HVFileSystem.h"

#include <cerrno>
#include <sys/stat.h>

#include "utilities/UserFolders.h"

namespace
{

// Index of the last '/' or '\\', or npos.
size_t LastSeparator(const std::string& s) { return s.find_last_of("/\\"); }

// The last part of the path without its extension.
std::string BaseName(const std::string& strPath)
{
    const size_t nSep = LastSeparator(strPath);
    const std::string strPart = nSep == std::string::npos ? strPath : strPath.substr(nSep + 1);
    // A dot at position 0, as in ".rc", is part of the name, not an extension.
    const size_t nDot = strPart.rfind('.');
    if (nDot == std::string::npos || nDot == 0)
        return strPart;
    return strPart.substr(0, nDot);
}

// Taken unless the status query says plainly that nothing is there.
bool IsFree(const CString& strName)
{
    struct stat st;
    // lstat reports a dangling link as present, and any error other than ENOENT, such as a
    // permission error, also counts as taken.
    return lstat(strName, &st) != 0 && errno == ENOENT;
}

} // namespace

HVFileSystem::~HVFileSystem() = default;

void HVFileSystem::SetExtention(CString& path, CString extension)
{
    const std::string& s = path.str();
    const size_t nSep = LastSeparator(s);
    const std::string strFolder = nSep == std::string::npos ? std::string() : s.substr(0, nSep + 1);
    // The extension is given without its dot: "a/b.txt" with "fa" becomes "a/b.fa", and "a/.rc"
    // becomes "a/.rc.fa".
    path = CString(strFolder + BaseName(s) + "." + extension.str());
}

CString HVFileSystem::GetUniqueFileName(CString& folder, CString& extension, CString& baseName)
{
    const std::string& s = folder.str();
    if (s.empty())
        folder = "/";
    else if (s.back() != '/' && s.back() != '\\')
    {
        const size_t nSep = LastSeparator(s);
        // The folder is changed in place, ending in the same separator it already uses: "C:\data"
        // becomes "C:\data\".
        folder += (nSep != std::string::npos && s[nSep] == '\\') ? '\\' : '/';
    }
    CString strName;
    for (int i = 0; i < MaxUniqueNameTries; ++i)
    {
        // The first try has no suffix, giving "notes.txt", then "notes_1.txt"; after
        // MaxUniqueNameTries an empty string is returned.
        if (i == 0)
            strName.Format("%s%s.%s", folder.GetString(), baseName.GetString(), extension.GetString());
        else
            strName.Format("%s%s_%d.%s", folder.GetString(), baseName.GetString(), i, extension.GetString());
        if (IsFree(strName))
            return strName;
    }
    return CString();
}

CString HVFileSystem::GetShellFolder(int folderId)
{
    if (folderId != FolderPersonal && folderId != FolderAppData)
        return CString();
    const UserEnvironment env = UserEnvironment::FromProcess();
    std::string strPath;
    const bool bFound = folderId == FolderPersonal ? GetUserDirectory(env, "DOCUMENTS", strPath)
                                                   : GetUserDataFolder(env, strPath);
    // An id other than the two handled gives empty, while a lookup failure gives "C:\".
    return bFound ? CString(strPath) : CString("C:\\");
}
