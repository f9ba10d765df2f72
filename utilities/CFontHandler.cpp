// CFontHandler: the stored display font and the fixed-pitch picker.
#include "utilities/CFontHandler.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Size of the stored record: five 4-byte fields (20 bytes), eight single bytes (28) and the
// 32-byte LF_FACESIZE face buffer, 28 + 32 = 60.
constexpr UINT kLogFontBytes = 60;
// Control id of the dialog's face combo box, looked up on the live dialog by both the hook and
// ReportSelection.
constexpr int kFaceCombo = 1136;
// Control that WindowProc hides once a face is reported, and whose text colour OnCtlColor changes.
constexpr int kSecondSample = 1200;
// Private message that ReportSelection sends to its own dialog, with wParam 1 for a fixed-pitch
// face and 0 otherwise; WindowProc handles it before the base class.
constexpr UINT kReportPitch = WM_USER + 1;

// Faces the picker may offer: the hook keeps only these in the combo box, and GetFaceNames admits
// each one only after fontconfig confirms it.
const char* const kFixedPitchFaces[] = {"Andale Mono",   "Courier",        "Courier New",
                                        "Fixedsys",      "Letter Gothic Line", "Lucida Console",
                                        "Lucida Sans Typewriter", "MS Gothic", "OCRB",
                                        "Quick Type Mono", "Terminal"};

// Exact comparison of the whole name against each listed face; a face not in the list gives false.
bool IsListedFace(const CString& face)
{
    for (const char* name : kFixedPitchFaces)
        if (face == name)
            return true;
    return false;
}

// One fontconfig configuration, loaded for a picker run (so a changed
// FONTCONFIG_FILE or newly installed fonts count) and freed with it.
class FontQuery {
public:
    // Each object loads its own configuration; a null result makes Ask and Families return their
    // empty defaults.
    FontQuery() : m_pConfig(FcInitLoadConfigAndFonts()) {}
    ~FontQuery()
    {
        if (m_pConfig)
            FcConfigDestroy(m_pConfig);
    }
    FontQuery(const FontQuery&) = delete;
    FontQuery& operator=(const FontQuery&) = delete;

    // Both flags stay false unless the lookup proves them.
    struct Answer {
        bool bResolved = false;  // by its own name or an alias, not by fallback
        bool bFixedPitch = false;
    };

    // The names that count as the face's own are the asked family plus the aliases the
    // configuration adds for it, minus any alias also added for a family that does not exist,
    // since every unknown name gets those. For example, an alias A added only for this face is
    // kept, while a fallback F added for any name is dropped. The best match counts as resolved
    // when one of its family names is among the kept names.
    Answer Ask(const CString& face)
    {
        Answer a;
        if (!m_pConfig)
            return a;
        // "Fixedsys" is the system's default monospace face.
        const std::string family = face == "Fixedsys" ? "monospace" : face.GetString();
        std::vector<std::string> asked = Substituted(family);
        // The fallback list is built by the first call and reused by later calls on the same
        // object.
        if (m_fallback.empty())
            m_fallback = Substituted("Tesselon No Such Face");
        std::vector<std::string> wanted{family};
        for (const std::string& f : asked) {
            bool inFallback = false;
            for (const std::string& g : m_fallback)
                inFallback = inFallback || strcasecmp(f.c_str(), g.c_str()) == 0;
            if (!inFallback)
                wanted.push_back(f);
        }
        // Matching applies the configuration's substitutions and defaults, as a real lookup would;
        // the pattern is freed once FcFontMatch has used it.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(m_pConfig, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(m_pConfig, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match)
            return a;
        FcChar8* name = nullptr;
        // A match can carry several family names; any one of them that equals a wanted name,
        // ignoring case, resolves it.
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            for (const std::string& w : wanted)
                a.bResolved = a.bResolved || strcasecmp(reinterpret_cast<const char*>(name), w.c_str()) == 0;
        // A match with no spacing value keeps FC_PROPORTIONAL and so is not fixed pitch; mono,
        // dual and charcell spacing all count as fixed.
        int spacing = FC_PROPORTIONAL;
        if (FcPatternGetInteger(match, FC_SPACING, 0, &spacing) == FcResultMatch)
            a.bFixedPitch = spacing == FC_MONO || spacing == FC_DUAL || spacing == FC_CHARCELL;
        FcPatternDestroy(match);
        return a;
    }

    // Every family fontconfig knows.
    std::vector<CString> Families()
    {
        // Takes only each font's first family name and drops repeats by exact spelling, keeping
        // fontconfig's order of first appearance.
        std::vector<CString> out;
        if (!m_pConfig)
            return out;
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* set = FcFontList(m_pConfig, pattern, objects);
        std::set<std::string> seen;
        for (int i = 0; set && i < set->nfont; ++i) {
            FcChar8* name = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &name) == FcResultMatch &&
                seen.insert(reinterpret_cast<const char*>(name)).second)
                out.emplace_back(reinterpret_cast<const char*>(name));
        }
        // FcFontList can return null, so the set is freed only when present; the empty pattern
        // matches every font.
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return out;
    }

private:
    // The family list after the configuration's substitutions, the asked
    // family itself left out.
    std::vector<std::string> Substituted(const std::string& family)
    {
        // Applies pattern substitution only, with no font matching, so the result is the alias
        // list itself; entries equal to the asked family, ignoring case, are skipped.
        std::vector<std::string> out;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcConfigSubstitute(m_pConfig, pattern, FcMatchPattern);
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) != 0)
                out.emplace_back(reinterpret_cast<const char*>(name));
        FcPatternDestroy(pattern);
        return out;
    }

    // Owned configuration, null when loading failed and freed by the destructor; copying is
    // deleted so it is freed only once.
    FcConfig* m_pConfig;
    // Substitutes that the configuration adds for a nonexistent family, filled by the first Ask.
    std::vector<std::string> m_fallback;
};

UINT_PTR FixedPitchHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The picker: a font dialog whose face list keeps only the fixed-pitch list
// (when m_nFixedOnly is set) and whose control 1200 is hidden once a face is
// reported. The hook finds this object from its window handle.
class FixedPitchFontDialog : public CFontDialog {
public:
    // The initial face is empty when no LOGFONT is given; the title stays "Font" until the caller
    // replaces it.
    FixedPitchFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
        : CFontDialog(lplfInitial, dwFlags, pdcPrinter, pParentWnd), m_strTitle("Font"),
          m_strInitialFace(lplfInitial ? lplfInitial->lfFaceName : "")
    {
    }

    CString m_strTitle;
    // Any nonzero value makes the hook remove faces that are not in the fixed-pitch list from the
    // combo box.
    int m_nFixedOnly = 0;
    CString m_strInitialFace;

    // The face combo box's current face to the dialog: WM_USER + 1 with 1
    // for a fixed-pitch face, 0 otherwise.
    void ReportSelection()
    {
        // Returns without sending anything when the combo box is missing or nothing is selected.
        auto* faces = dynamic_cast<CComboBox*>(GetDlgItem(kFaceCombo));
        if (!faces || faces->GetCurSel() < 0)
            return;
        CString face;
        faces->GetLBText(faces->GetCurSel(), face);
        SendMessage(kReportPitch, m_query.Ask(face).bFixedPitch ? 1 : 0, 0);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The report is handled here and is not passed to the base window procedure; control 1200
        // is hidden whichever pitch wParam carries.
        if (message == kReportPitch) {
            if (CWnd* sample = GetDlgItem(kSecondSample))
                sample->ShowWindow(SW_HIDE);
            return 0;
        }
        return CFontDialog::WindowProc(message, wParam, lParam);
    }

    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) override
    {
        // Keeps the base class's brush and changes only the text colour of control 1200.
        HBRUSH brush = CFontDialog::OnCtlColor(pDC, pWnd, nCtlColor);
        if (pWnd && pWnd->GetDlgCtrlID() == kSecondSample)
            pDC->SetTextColor(0xFF0000);
        return brush;
    }

protected:
    // The system's faces, with the listed names decided by fontconfig: a
    // listed name is offered exactly when it resolves to a fixed-pitch face.
    std::vector<CString> GetFaceNames() const override
    {
        std::vector<CString> faces;
        for (const CString& f : m_query.Families())
            if (!IsListedFace(f))
                faces.push_back(f);
        for (const char* name : kFixedPitchFaces) {
            const FontQuery::Answer a = m_query.Ask(name);
            if (a.bResolved && a.bFixedPitch)
                faces.emplace_back(name);
        }
        return faces;
    }

private:
    // Mutable so that the const GetFaceNames can query it; it also keeps the fallback list between
    // calls.
    mutable FontQuery m_query;
};

// Returning zero lets the default dialog procedure handle every message as well.
UINT_PTR FixedPitchHook(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Messages for a window that is not a FixedPitchFontDialog object are ignored.
    auto* dlg = dynamic_cast<FixedPitchFontDialog*>(CWnd::FromHandle(hWnd));
    if (!dlg)
        return 0;
    if (message == WM_INITDIALOG) {
        dlg->SetWindowText(dlg->m_strTitle);
        auto* faces = dynamic_cast<CComboBox*>(dlg->GetDlgItem(kFaceCombo));
        if (!faces)
            return 0;
        if (dlg->m_nFixedOnly) {
            // Walks from the end so that deleting an entry never shifts the index of an entry not
            // yet checked.
            for (int i = faces->GetCount() - 1; i >= 0; --i) {
                CString face;
                faces->GetLBText(i, face);
                if (!IsListedFace(face))
                    faces->DeleteString(static_cast<UINT>(i));
            }
        }
        // When filtering leaves no selection, the first face is selected and CBN_SELCHANGE is sent
        // as if the user had picked it, so the dialog updates itself for that face.
        if (faces->GetCurSel() < 0 && faces->GetCount() > 0) {
            faces->SetCurSel(0);
            dlg->SendMessage(WM_COMMAND, MAKEWPARAM(kFaceCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(faces->m_hWnd));
        }
        if (faces->GetCurSel() >= 0)
            faces->SetTopIndex(faces->GetCurSel());
        dlg->ReportSelection();
    } else if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
        // Any CBN_SELCHANGE triggers a report, because ReportSelection reads the face box itself.
        dlg->ReportSelection();
    }
    return 0;
}

// Builds the value least significant byte first, so the record reads the same on any host; F4 FF
// FF FF gives -12.
void ReadLong(const BYTE* p, LONG& v)
{
    v = static_cast<LONG>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
                          static_cast<DWORD>(p[3]) << 24);
}

// Inverse of ReadLong, lowest byte first: -12 is written as F4 FF FF FF.
void WriteLong(BYTE* p, LONG v)
{
    const DWORD u = static_cast<DWORD>(v);
    p[0] = static_cast<BYTE>(u);
    p[1] = static_cast<BYTE>(u >> 8);
    p[2] = static_cast<BYTE>(u >> 16);
    p[3] = static_cast<BYTE>(u >> 24);
}

}  // namespace

// Writes the longs at offsets 0 to 16, the eight flag bytes at 20 and the whole face buffer at 28,
// including any bytes after its terminator.
void CFontHandler::EncodeLogFont(const LOGFONT& lf, BYTE out[60])
{
    WriteLong(out, lf.lfHeight);
    WriteLong(out + 4, lf.lfWidth);
    WriteLong(out + 8, lf.lfEscapement);
    WriteLong(out + 12, lf.lfOrientation);
    WriteLong(out + 16, lf.lfWeight);
    const BYTE bytes[8] = {lf.lfItalic,        lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                           lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
    std::memcpy(out + 20, bytes, 8);
    std::memcpy(out + 28, lf.lfFaceName, LF_FACESIZE);
}

BOOL CFontHandler::DecodeLogFont(const BYTE* pData, UINT nBytes, LOGFONT& lf)
{
    // Rejects a null buffer, any size other than 60, and a face with no zero in its 32 bytes, so
    // the copied face is always terminated; on FALSE lf is left untouched.
    if (!pData || nBytes != kLogFontBytes || !std::memchr(pData + 28, 0, LF_FACESIZE))
        return FALSE;
    ReadLong(pData, lf.lfHeight);
    ReadLong(pData + 4, lf.lfWidth);
    ReadLong(pData + 8, lf.lfEscapement);
    ReadLong(pData + 12, lf.lfOrientation);
    ReadLong(pData + 16, lf.lfWeight);
    lf.lfItalic = pData[20];
    lf.lfUnderline = pData[21];
    lf.lfStrikeOut = pData[22];
    lf.lfCharSet = pData[23];
    lf.lfOutPrecision = pData[24];
    lf.lfClipPrecision = pData[25];
    lf.lfQuality = pData[26];
    lf.lfPitchAndFamily = pData[27];
    std::memcpy(lf.lfFaceName, pData + 28, LF_FACESIZE);
    return TRUE;
}

CFontHandler::CFontHandler() : CFontHandler("Settings", "Font") {}

CFontHandler::CFontHandler(CString strSection, CString strEntry)
    : m_strSection(std::move(strSection)), m_strEntry(std::move(strEntry))
{
    // Loads at construction, so a missing or malformed record is already replaced by the saved
    // default.
    Load();
}

// Copies only the source's font description into a new object; a source without a readable font
// gives an empty CFont, never null, and the profile is not touched.
CFontHandler::CFontHandler(const CFontHandler& other)
    : m_pFont(new CFont), m_strSection(other.m_strSection), m_strEntry(other.m_strEntry)
{
    LOGFONT lf{};
    if (other.m_pFont && other.m_pFont->GetLogFont(&lf))
        m_pFont->CreateFontIndirect(&lf);
}

CFontHandler& CFontHandler::operator=(const CFontHandler& other)
{
    if (this == &other)
        return *this;
    LOGFONT lf{};
    const bool hasFont = other.m_pFont && other.m_pFont->GetLogFont(&lf);
    m_strSection = other.m_strSection;
    m_strEntry = other.m_strEntry;
    // Replaces the handler's own font with a fresh object, which is filled only when the source's
    // description could be read.
    delete m_pFont;
    m_pFont = new CFont;
    if (hasFont)
        m_pFont->CreateFontIndirect(&lf);
    return *this;
}

CFontHandler::~CFontHandler()
{
    delete m_pFont;
}

void CFontHandler::Load()
{
    // Allocates without freeing the old font, so m_pFont must be unset or already released, as the
    // constructor and ReloadFont ensure.
    m_pFont = new CFont;
    BYTE* pData = nullptr;
    UINT nBytes = 0;
    LOGFONT lf{};
    // GetProfileBinary allocates the buffer with new[] for the caller, so it is freed whether or
    // not it decoded.
    const BOOL found = AfxGetApp()->GetProfileBinary(m_strSection, m_strEntry, &pData, &nBytes);
    const BOOL valid = found && DecodeLogFont(pData, nBytes, lf);
    delete[] pData;
    // A valid record recreates the saved font; otherwise the default is created and saved over the
    // record.
    if (valid)
        m_pFont->CreateFontIndirect(&lf);
    else
        CreateDefaultFont();
}

CFont* CFontHandler::GetFont()
{
    // The pointer stays owned by the handler and is replaced by ReloadFont, ResetDefaultFont,
    // Select and assignment.
    return m_pFont;
}

void CFontHandler::GetLogFont(LOGFONT* pLogFont)
{
    // Leaves *pLogFont unchanged when no font is held.
    if (pLogFont && m_pFont)
        m_pFont->GetObject(sizeof(LOGFONT), pLogFont);
}

void CFontHandler::Save()
{
    LOGFONT lf{};
    // Writes nothing when no font is held or its description cannot be read.
    if (!m_pFont || !m_pFont->GetObject(sizeof(LOGFONT), &lf))
        return;
    BYTE data[kLogFontBytes];
    EncodeLogFont(lf, data);
    AfxGetApp()->WriteProfileBinary(m_strSection, m_strEntry, data, kLogFontBytes);
}

void CFontHandler::ReloadFont()
{
    delete m_pFont;
    m_pFont = nullptr;
    Load();
}

// Unlike ReloadFont, this ignores the stored record and overwrites it with the default.
void CFontHandler::ResetDefaultFont()
{
    delete m_pFont;
    m_pFont = new CFont;
    CreateDefaultFont();
}

void CFontHandler::CreateDefaultFont()
{
    if (!m_pFont)
        m_pFont = new CFont;
    m_pFont->DeleteObject();  // a font object that already holds a font takes the default instead
    CDC ic;
    ic.CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    // Both axes must be 96 dots per inch: 96 x 96 gives height -12, while 120 x 120 or 96 x 120
    // gives -18; a negative height requests character height rather than cell height.
    const bool b96 = ic.GetDeviceCaps(LOGPIXELSX) == 96 && ic.GetDeviceCaps(LOGPIXELSY) == 96;
    m_pFont->CreateFont(b96 ? -12 : -18, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_STRING_PRECIS,
                        CLIP_STROKE_PRECIS, DRAFT_QUALITY, FIXED_PITCH | FF_MODERN, "Fixedsys");
    // Saving at once makes the default replace any missing or malformed record.
    Save();
}

int CFontHandler::Select()
{
    LOGFONT lf{};
    GetLogFont(&lf);
    FixedPitchFontDialog dlg(&lf, CF_SCREENFONTS, nullptr, nullptr);
    dlg.m_strTitle = "Choose font";
    dlg.m_nFixedOnly = 4;
    // Adds fixed-pitch-only, the custom template and the hook to the screen-fonts flag passed to
    // the constructor.
    dlg.m_cf.Flags |= CF_FIXEDPITCHONLY | CF_ENABLETEMPLATE | CF_ENABLEHOOK;
    dlg.m_cf.lpTemplateName = "IDD_XFONTDIALOG";
    dlg.m_cf.lpfnHook = FixedPitchHook;
    const INT_PTR result = dlg.DoModal();
    // IDCANCEL also covers a failed dialog; a nonzero extended error tells failure from a user
    // cancel, and both return 0.
    if (result == IDCANCEL) {
        if (const DWORD error = CommDlgExtendedError()) {
            CString text;
            text.Format("Common dialog err: %d", static_cast<int>(error));
            dlg.MessageBox(text, nullptr, MB_OK);
        }
        return 0;
    }
    if (result != IDOK)
        return 0;
    LOGFONT chosen{};
    dlg.GetCurrentFont(&chosen);
    // Italic and weight are forced before storing, so a bold or italic choice is saved and used as
    // regular.
    chosen.lfItalic = 0;
    chosen.lfWeight = FW_NORMAL;
    BYTE data[kLogFontBytes];
    EncodeLogFont(chosen, data);
    // Writes the same record that Save would, then replaces the font with the choice; only this
    // path returns 1.
    AfxGetApp()->WriteProfileBinary(m_strSection, m_strEntry, data, kLogFontBytes);
    delete m_pFont;
    m_pFont = new CFont;
    m_pFont->CreateFontIndirect(&chosen);
    return 1;
}
