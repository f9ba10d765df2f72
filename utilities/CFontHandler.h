#pragma once
// CFontHandler: the host's display font, kept in the application's profile
// as a binary LOGFONT record (section "Settings", entry "Font" unless the
// host names others), with a fixed-pitch picker.
//
// Contracts:
//  - The stored record is the 60-byte LOGFONT, little-endian whatever the
//    host: five 32-bit fields (height, width, escapement, orientation,
//    weight), eight bytes (italic, underline, strike-out, character set,
//    output and clip precision, quality, pitch and family) and a 32-byte face
//    name. A record of another size, or whose face name has no terminating
//    zero, is replaced by the default font, which is saved at once.
//  - The default font is "Fixedsys", weight 400, pitch and family 0x31,
//    height -12 on a screen of 96 x 96 dots per inch and -18 on any other.
//    The face "Fixedsys" stands for the system's default monospace face.
//  - Select runs the host's font dialog template "IDD_XFONTDIALOG" (the
//    host registers it; the face combo box 1136, the sample area 1092 and
//    control 1200 are used) titled "Choose font". It lists only the faces of
//    the fixed-pitch list that this system really has: a name counts when
//    fontconfig resolves it (by name or by an alias, not by falling back to
//    the default face) to a fixed-pitch face; "Fixedsys" counts when the
//    system's monospace face is one. The choice is stored with weight 400
//    and italic 0. A failed dialog shows "Common dialog err: %d".
//  - Each handler owns its font object; copies get their own font.
#include "platform/afx.h"
#include "utilities/HvuExport.h"

class HVU_API CFontHandler {
public:
    CFontHandler();
    CFontHandler(CString strSection, CString strEntry);
    CFontHandler(const CFontHandler& other);
    CFontHandler& operator=(const CFontHandler& other);
    virtual ~CFontHandler();

    CFont* GetFont();
    void GetLogFont(LOGFONT* pLogFont);
    void Save();
    void ReloadFont();
    void ResetDefaultFont();
    void CreateDefaultFont();
    int Select();

    // The record as stored, and back; FALSE for a record that is not a
    // well-formed 60-byte LOGFONT.
    static void EncodeLogFont(const LOGFONT& lf, BYTE out[60]);
    static BOOL DecodeLogFont(const BYTE* pData, UINT nBytes, LOGFONT& lf);

protected:
    void Load();

    CFont* m_pFont = nullptr;
    CString m_strSection;
    CString m_strEntry;
};
