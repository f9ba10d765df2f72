#pragma once
// HVFileSystem: file-name services for the host: replacing a file name's
// extension, finding a file name not taken yet, and the user's documents
// and application-data folders.
//
// Notes for callers:
//  - Paths may use '/' or '\\' between folders; both split a path.
//  - SetExtention keeps the folder part (up to and including the last
//    separator) and the base name: the last part without its extension,
//    which is the text after the part's last full stop when that full stop
//    is neither its first nor its last character. A part ending in a full
//    stop loses it; ".profile" is a base name with no extension. An empty
//    extension leaves a trailing full stop ("run.abi" -> "run.").
//  - GetUniqueFileName appends a separator to the caller's folder when it
//    has none at its end ('\\' when the folder's last separator is one, '/'
//    otherwise; an empty folder becomes "/"), then tries base.ext,
//    base_1.ext, base_2.ext, ... A name counts as taken when anything at all
//    is there (a dangling symbolic link included) and whenever its status
//    cannot be read for a reason other than its absence. After 10000 taken
//    names it gives up and returns the empty text.
//  - GetShellFolder: 5 (CSIDL_PERSONAL) is the XDG documents folder, 26
//    (CSIDL_APPDATA) the XDG data folder ($XDG_DATA_HOME, default
//    ~/.local/share); any other number gives the empty text. "C:\" comes
//    back only when the folder needs a home folder and none can be found.
//    Nothing is created.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVFileSystem
{
public:
    HVFileSystem() = default;
    HVFileSystem(const HVFileSystem&) = default;
    HVFileSystem& operator=(const HVFileSystem&) = default;
    virtual ~HVFileSystem();

    void SetExtention(CString& path, CString extension);
    CString GetUniqueFileName(CString& folder, CString& extension, CString& baseName);
    CString GetShellFolder(int folderId);

    // Shell folder numbers GetShellFolder answers.
    enum
    {
        FolderPersonal = 5,
        FolderAppData = 26,
    };
    // The most names GetUniqueFileName tries.
    static constexpr int MaxUniqueNameTries = 10000;
};
