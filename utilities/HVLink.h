#pragma once
// HVLink: shortcuts on the user's desktop, as real shell-link (.lnk) files
// that other systems' tools read, and the target of an existing shortcut.
//
// Notes for callers:
//  - The desktop is the user's XDG desktop folder (XDG_DESKTOP_DIR of
//    user-dirs.dirs, ~/Desktop by default; it is not created); a
//    shortcut name may hold subfolders, separated by '/' or '\\', but never
//    leave that folder: an absolute name, a drive-letter name, an empty name
//    or one with a ".." part gives E_INVALIDARG (in the folder case too).
//  - ".lnk" is appended unless the lower-cased last part of the name
//    already contains it anywhere ("Tools.LNK", "my.lnk.backup" stay as
//    they are; "Links.lnk/Tools" becomes "Links.lnk/Tools.lnk").
//  - With bFolder the folder is made (its parent must exist) and the result
//    is 0, or -1 when it cannot be made (it exists already, say).
//  - The shortcut is written whole to a temporary file beside it and renamed
//    into place, replacing an older one. Results: S_OK; E_INVALIDARG for a
//    name as above, an empty target, a target or arguments that are not
//    UTF-8 or hold a NUL, arguments too long for the file format;
//    HRESULT_FROM_WIN32 of ERROR_PATH_NOT_FOUND (0x80070003, missing folder
//    or no home folder), ERROR_ACCESS_DENIED (0x80070005) or ERROR_DISK_FULL
//    (0x80070070); E_FAIL for other failures.
//  - A relative target is made absolute against the current folder; it
//    need not exist.
//  - GetShortcutTarget reads a shortcut file named as given (relative names
//    against the current folder, not the desktop, ".lnk" appended by the
//    rule above) and answers "<path> <arguments>": the network path when the
//    shortcut has one, else the local path; a shortcut without arguments
//    ends in one space. The answer is empty when the file cannot be read, is
//    not a well-formed shortcut, or names no path.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API HVLink
{
public:
    HVLink() = default;
    HVLink(const HVLink&) = default;
    HVLink& operator=(const HVLink&) = default;
    virtual ~HVLink();

    LONG CreateShortcut(CString strTarget, CString strArguments, CString strName, bool bFolder);
    CString GetShortcutTarget(CString strFile);
};
