// Dialog data exchange and validation with the framework's rules and texts.
//
// Numbers are read as the framework reads them: blanks around the number are
// allowed, anything else after it is not, and a text that converts to zero
// without starting with '0' is rejected (so "-0" and ".0" fail, as there).
// Unlike the original, a number too large for its variable is rejected rather
// than silently wrapped.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/Dialog.h"
#include "platform/Exceptions.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace {

// The framework's own prompts; a module in the resource chain may override
// them under the same ids.
enum : UINT {
    IDP_PARSE_INT = 0xF110,
    IDP_PARSE_REAL = 0xF111,
    IDP_PARSE_INT_RANGE = 0xF112,
    IDP_PARSE_REAL_RANGE = 0xF113,
    IDP_PARSE_STRING_SIZE = 0xF114,
    IDP_PARSE_UINT = 0xF117,
};

// Looks the prompt up with AfxLoadString first, so a module in the resource chain can replace it,
// and falls back to the built-in English texts only when no resource is found; an id without a
// built-in text yields an empty prompt.
CString Prompt(UINT nID)
{
    CString s;
    if (AfxLoadString(nID, s))
        return s;
    switch (nID) {
    case IDP_PARSE_INT: return "Please enter an integer.";
    case IDP_PARSE_REAL: return "Please enter a number.";
    case IDP_PARSE_INT_RANGE: return "Please enter an integer between %1 and %2.";
    case IDP_PARSE_REAL_RANGE: return "Please enter a number between %1 and %2.";
    case IDP_PARSE_STRING_SIZE: return "Please enter no more than %1 characters.";
    case IDP_PARSE_UINT: return "Please enter a positive integer.";
    default: return "";
    }
}

// Replaces %1 and %2 as AfxFormatString2 does.
CString FormatPrompt(UINT nID, const CString& s1, const CString& s2 = CString())
{
    const CString pattern = Prompt(nID);
    std::string out;
    const char* p = pattern.GetString();
    for (; *p; ++p) {
        // Only %1 and %2 are placeholders, and any other percent sign is copied as it stands;
        // reading p[1] stays in bounds, since after a trailing '%' it is the terminating zero.
        // With "between %1 and %2", "1" and "10", this gives "between 1 and 10".
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            out += (p[1] == '1' ? s1 : s2).GetString();
            ++p;
        } else {
            out += *p;
        }
    }
    return CString(out);
}

const char* SkipBlanks(const char* p)
{
    // Only spaces and tabs count as blanks, so a newline after the number fails the trailing
    // check.
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// Signed or unsigned integer within [lo, hi].
bool ParseInteger(const CString& text, bool bSigned, long long lo, unsigned long long hi, long long& out)
{
    // Accepts optional blanks, one base-10 number and optional blanks. It assigns out only on
    // success and leaves it unchanged on any failure.
    const char* p = SkipBlanks(text.GetString());
    const char first = *p;
    // strtoull would accept a minus sign and negate the value, turning "-1" into a huge unsigned
    // number, so it is refused before parsing.
    if (!bSigned && first == '-')
        return false;
    if (first == '\0')
        return false;
    char* end = nullptr;
    errno = 0;
    long long v;
    if (bSigned) {
        v = std::strtoll(p, &end, 10);
    } else {
        const unsigned long long u = std::strtoull(p, &end, 10);
        // The check comes before the cast. For UINT, hi is 4294967295, so "4294967296" fails here,
        // and so does an overflowing text, because strtoull then returns its maximum.
        if (u > hi)
            return false;
        v = static_cast<long long>(u);
    }
    if (end == p || errno == ERANGE)
        return false;
    // A zero result passes only when the text starts with '0': "0" and "00" pass, while "+0" and
    // "-0" fail.
    if (v == 0 && first != '0')
        return false;
    // Trailing non-blank text rejects the number, so "12abc" fails, and "0x10" fails because it is
    // read as 0 followed by "x10".
    if (*SkipBlanks(end) != '\0')
        return false;
    // The cast is only made for positive v, so comparing it with the unsigned hi is exact. For
    // long, "3000000000" parses but exceeds INT32_MAX and fails.
    if (bSigned && (v < lo || (v > 0 && static_cast<unsigned long long>(v) > hi)))
        return false;
    out = v;
    return true;
}

bool ParseReal(const CString& text, double& out)
{
    // Uses the same blank, trailing-text and zero rules as ParseInteger, with strtod reading the
    // number, so "1e3" is accepted. ".5" passes because only a zero result is checked.
    const char* p = SkipBlanks(text.GetString());
    const char first = *p;
    char* end = nullptr;
    const double d = std::strtod(p, &end);
    if (end == p)
        return false;
    if (d == 0.0 && first != '0')
        return false;
    if (*SkipBlanks(end) != '\0')
        return false;
    out = d;
    return true;
}

// Returns the control of the most recent PrepareCtrl or PrepareEditCtrl call; DDV checks get no
// control id and act on it.
CWnd* Control(CDataExchange* pDX)
{
    return CWnd::FromHandle(pDX->m_hWndLastControl);
}

// Saving parses the window text against [lo, hi], which default to T's limits (0 as the lower
// bound for unsigned T). Fail throws, so value is assigned only after a successful parse. Loading
// prints value with format, which must match T.
template <typename T>
void TextInteger(CDataExchange* pDX, int nIDC, T& value, bool bSigned, const char* format,
                 long long lo = std::numeric_limits<T>::min(), unsigned long long hi = std::numeric_limits<T>::max())
{
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        CString text;
        ctl->GetWindowText(text);
        long long v = 0;
        if (!ParseInteger(text, bSigned, lo, hi, v)) {
            const UINT id = bSigned ? IDP_PARSE_INT : IDP_PARSE_UINT;
            AfxMessageBox(Prompt(id), MB_OK, id);
            pDX->Fail();
        }
        value = static_cast<T>(v);
    } else {
        CString text;
        text.Format(format, value);
        ctl->SetWindowText(text);
    }
}

void TextReal(CDataExchange* pDX, int nIDC, double& value, int nDigits)
{
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        CString text;
        ctl->GetWindowText(text);
        double d = 0;
        if (!ParseReal(text, d)) {
            AfxMessageBox(Prompt(IDP_PARSE_REAL), MB_OK, IDP_PARSE_REAL);
            pDX->Fail();
        }
        value = d;
    } else {
        CString text;
        // %.*g gives at most nDigits significant digits and drops trailing zeros: 2.5 prints as
        // "2.5" and 1e20 as "1e+20".
        text.Format("%.*g", nDigits, value);
        ctl->SetWindowText(text);
    }
}

// Shows the range prompt with both bounds filled in and then fails, but only while saving.
void FailMinMax(CDataExchange* pDX, const CString& strMin, const CString& strMax, UINT nIDPrompt)
{
    if (!pDX->m_bSaveAndValidate)
        return;  // initial data out of range: not the user's fault, go on
    AfxMessageBox(FormatPrompt(nIDPrompt, strMin, strMax), MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

bool IsRadio(CWnd* w)
{
    auto* b = dynamic_cast<CButton*>(w);
    return b && (b->GetButtonStyle() == BS_RADIOBUTTON || b->GetButtonStyle() == BS_AUTORADIOBUTTON);
}

}  // namespace

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Finds the child with id nIDC and records it for Fail and the DDV checks. A missing dialog or
// control throws logic_error, naming the template id when the window is a CDialog.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    CWnd* ctl = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
    if (!ctl) {
        const auto* dlg = dynamic_cast<const CDialog*>(m_pDlgWnd);
        throw std::logic_error("data exchange: dialog " +
                               (dlg ? std::to_string(dlg->GetTemplateID()) : std::string("?")) +
                               " has no control " + std::to_string(nIDC));
    }
    m_hWndLastControl = ctl->m_hWnd;
    m_bEditLastControl = FALSE;
    return ctl->m_hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    // Moves focus back to the failing control and selects all its text if it was prepared as an
    // edit and is a CEdit. The CUserException tells UpdateData that the user has already been
    // told.
    if (CWnd* ctl = CWnd::FromHandle(m_hWndLastControl)) {
        ctl->SetFocus();
        if (m_bEditLastControl)
            if (auto* edit = dynamic_cast<CEdit*>(ctl))
                edit->SetSel(0, -1);
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareEditCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        ctl->GetWindowText(value);
    else
        ctl->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextInteger(pDX, nIDC, value, true, "%d");
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextInteger(pDX, nIDC, value, false, "%u");
}

void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // The framework's long has 32 bits: larger values are refused.
    TextInteger(pDX, nIDC, value, true, "%ld", INT32_MIN, INT32_MAX);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextReal(pDX, nIDC, value, DBL_DIG);
}

void DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    // A float goes through the double path and is then narrowed. Loading uses FLT_DIG digits, so
    // 0.1f prints as "0.1" rather than "0.100000001490116".
    double d = value;
    TextReal(pDX, nIDC, d, FLT_DIG);
    value = static_cast<float>(d);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(ctl->SendMessage(BM_GETCHECK));
    } else {
        // A value outside 0..2 is also written back as 0, so loading changes the member itself.
        if (value < 0 || value > 2)
            value = 0;  // out of range: off
        ctl->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value));
    }
}

// The group starts at control nIDC, which must have WS_GROUP, and runs up to the next child with
// WS_GROUP. Saving gives the group index of the first checked button, or -1 when none is checked.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    CWnd* first = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
    if (!(first->GetStyle() & WS_GROUP) || !IsRadio(first))
        throw std::logic_error("DDX_Radio: control " + std::to_string(nIDC) +
                               " is not the first radio button of a group (WS_GROUP)");
    if (pDX->m_bSaveAndValidate)
        value = -1;
    const auto& kids = pDX->m_pDlgWnd->GetChildren();
    size_t i = 0;
    while (i < kids.size() && kids[i] != first)
        ++i;
    int iButton = 0;
    // A do-while is needed because the first button carries WS_GROUP itself. Children that are not
    // radio buttons get no number: in Radio, Static, Radio the second radio button is index 1.
    // Loading -1 unchecks the whole group.
    do {
        CWnd* w = kids[i];
        if (IsRadio(w)) {
            if (pDX->m_bSaveAndValidate) {
                if (w->SendMessage(BM_GETCHECK) != 0 && value == -1)
                    value = iButton;
            } else {
                w->SendMessage(BM_SETCHECK, iButton == value ? BST_CHECKED : BST_UNCHECKED);
            }
            ++iButton;
        }
        ++i;
    } while (i < kids.size() && !(kids[i]->GetStyle() & WS_GROUP));
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    // Saving gives -1 when nothing is selected. Loading passes index to SetCurSel as it is, so -1
    // clears the selection.
    auto* list = dynamic_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        throw std::logic_error("DDX_LBIndex: control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate)
        index = list->GetCurSel();
    else
        list->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* list = dynamic_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        throw std::logic_error("DDX_LBString: control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate) {
        const int i = list->GetCurSel();
        if (i != LB_ERR)
            list->GetText(i, value);
        else
            value.Empty();
    } else {
        list->SelectString(-1, value);
    }
}

void DDX_LBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* list = dynamic_cast<CListBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!list)
        throw std::logic_error("DDX_LBStringExact: control " + std::to_string(nIDC) + " is not a list box");
    if (pDX->m_bSaveAndValidate) {
        DDX_LBString(pDX, nIDC, value);
    } else {
        // Without an exact match, the list keeps its current selection.
        const int i = list->FindStringExact(-1, value);
        if (i >= 0)
            list->SetCurSel(i);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        throw std::logic_error("DDX_CBIndex: control " + std::to_string(nIDC) + " is not a combo box");
    if (pDX->m_bSaveAndValidate)
        index = combo->GetCurSel();
    else
        combo->SetCurSel(index);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    // Loading tries a case-blind prefix match first and sets the text only when no item matches.
    auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        throw std::logic_error("DDX_CBString: control " + std::to_string(nIDC) + " is not a combo box");
    if (pDX->m_bSaveAndValidate) {
        combo->GetWindowText(value);  // the edit text, or the selected item of a drop-down list
    } else if (combo->SelectString(-1, value) == CB_ERR) {
        combo->SetWindowText(value);  // ignored by a drop-down list
    }
}

void DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    auto* combo = dynamic_cast<CComboBox*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
    if (!combo)
        throw std::logic_error("DDX_CBStringExact: control " + std::to_string(nIDC) + " is not a combo box");
    if (pDX->m_bSaveAndValidate) {
        combo->GetWindowText(value);
    } else {
        // Loading needs the whole text to match an item; otherwise the text goes to the edit part.
        const int i = combo->FindStringExact(-1, value);
        if (i >= 0)
            combo->SetCurSel(i);
        else
            combo->SetWindowText(value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // An object already attached to a window is left alone and the control is not prepared, so a
    // DDV call right after it checks whichever control was prepared before.
    if (rControl.m_hWnd)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(h))
        throw std::logic_error("DDX_Control: control " + std::to_string(nIDC) + " cannot be subclassed");
    pDX->m_hWndLastControl = rControl.m_hWnd;
}

// The check compares the variable, not the text, so it must follow the matching DDX_Text call. A
// value of 12 with bounds 1 and 10 fails with "Please enter an integer between 1 and 10." unless a
// resource overrides the prompt.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (value < minVal || value > maxVal) {
        CString a, b;
        a.Format("%d", minVal);
        b.Format("%d", maxVal);
        FailMinMax(pDX, a, b, IDP_PARSE_INT_RANGE);
    }
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (value < minVal || value > maxVal) {
        CString a, b;
        a.Format("%u", minVal);
        b.Format("%u", maxVal);
        // Unsigned values share the integer range prompt.
        FailMinMax(pDX, a, b, IDP_PARSE_INT_RANGE);
    }
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (value < minVal || value > maxVal) {
        CString a, b;
        a.Format("%ld", minVal);
        b.Format("%ld", maxVal);
        FailMinMax(pDX, a, b, IDP_PARSE_INT_RANGE);
    }
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    if (value < minVal || value > maxVal) {
        CString a, b;
        a.Format("%.*g", DBL_DIG, minVal);
        b.Format("%.*g", DBL_DIG, maxVal);
        FailMinMax(pDX, a, b, IDP_PARSE_REAL_RANGE);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    // Acts on the last prepared control, so it must come right after that control's DDX call.
    // Loading sets the limit on an edit or combo box; saving rejects longer strings.
    CWnd* ctl = Control(pDX);
    if (!pDX->m_bSaveAndValidate) {
        if (auto* edit = dynamic_cast<CEdit*>(ctl))
            edit->LimitText(nChars);
        else if (auto* combo = dynamic_cast<CComboBox*>(ctl))
            combo->LimitText(nChars);
        return;
    }
    if (value.GetLength() > nChars) {
        CString n;
        n.Format("%d", nChars);
        AfxMessageBox(FormatPrompt(IDP_PARSE_STRING_SIZE, n), MB_ICONEXCLAMATION, IDP_PARSE_STRING_SIZE);
        pDX->Fail();
    }
}
