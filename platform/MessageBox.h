#pragma once
// Message boxes. Every message box goes to the current back end, which shows
// (or, headless, records and answers) it and returns the id of the button
// chosen. AfxMessageBox captions the box with the application's name and,
// as the framework does, adds the exclamation icon when the type names no
// icon and has OK, OK/Cancel, Yes/No or Yes/No/Cancel buttons.
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;

class CWnd;

// The framework's global message box. nIDHelp is recorded with the box.
PLATFORM_API int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// Text from the string resource nIDPrompt (when it is missing, a text
// saying so). nIDHelp -1 means nIDPrompt.
PLATFORM_API int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
// Win32's MessageBox: caption null means "Error", no icon is added.
PLATFORM_API int MessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// A system sound (MB_OK, MB_ICON... or 0xFFFFFFFF for the simple beep),
// played by the back end; the headless one records it.
PLATFORM_API BOOL MessageBeep(UINT uType);

// Text helpers for back ends and hosts: "OK", "OK Cancel", ... and
// "error"/"question"/"warning"/"information"/"" for the icon bits.
PLATFORM_API const char* AfxMessageBoxButtonsName(UINT nType);
PLATFORM_API const char* AfxMessageBoxIconName(UINT nType);
// The answer a user gives by just pressing Enter: the default button's id.
PLATFORM_API int AfxMessageBoxDefaultAnswer(UINT nType);
// Whether a box of this type has a button with the id (IDOK, IDNO, ...).
PLATFORM_API BOOL AfxMessageBoxHasButton(UINT nType, int nID);
