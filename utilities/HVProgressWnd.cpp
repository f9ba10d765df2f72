/*
 * Forwards each member of HVProgressWnd to the shared progress_core::Core template, instantiated
 * with HvuStyle, so the window's behaviour lives in one implementation and this class supplies
 * only its style and its fields. Core is a friend of the class and works on those fields through
 * the reference each call passes. Both constructors run Core::Construct first; the second then
 * stores the title and creates the window at once.
 */
#include "utilities/HVProgressWnd.h"

#include "utilities/ProgressWindowCore.h"

namespace
{

// hvu's window: an ordinary popup; Clear leaves the Cancel button alone.
struct HvuStyle
{
    // Core reads these two values as a template parameter, so they are fixed at compile time for
    // this window.
    static constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
    static constexpr bool kClearEnablesCancel = false;
};

using Core = progress_core::Core<HVProgressWnd, HvuStyle>;

// The HVPROGRESS_IDC_* values in the header must equal the ids Core works with; the build fails
// here if one side changes alone.
static_assert(HVPROGRESS_IDC_CANCEL == progress_core::kIdCancel && HVPROGRESS_IDC_TEXT == progress_core::kIdText &&
              HVPROGRESS_IDC_PROGRESS == progress_core::kIdProgress);

}  // namespace

HVProgressWnd::HVProgressWnd()
{
    CommonConstruct();
}

HVProgressWnd::HVProgressWnd(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    CommonConstruct();
    m_strTitle = lpszTitle;
    // With the default constructor the caller must call Create or GoModal before the window
    // exists.
    Create(pParent, lpszTitle, bSmooth);
}

HVProgressWnd::~HVProgressWnd()
{
    // Runs before the CWnd base destructor, while the child controls and the font are still alive.
    Core::Destruct(*this);
}

void HVProgressWnd::CommonConstruct()
{
    Core::Construct(*this);
}

int HVProgressWnd::Create(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    return Core::Create(*this, pParent, lpszTitle, bSmooth);
}

int HVProgressWnd::GoModal(const char* lpszTitle, int bSmooth)
{
    return Core::GoModal(*this, lpszTitle, bSmooth);
}

void HVProgressWnd::SetWindowSize(int nNumTextLines, int nWindowWidth)
{
    Core::SetWindowSize(*this, nNumTextLines, nWindowWidth);
}

void HVProgressWnd::Clear()
{
    Core::Clear(*this);
}

void HVProgressWnd::Show()
{
    Core::Show(*this);
}

void HVProgressWnd::Hide()
{
    Core::Hide(*this);
}

void HVProgressWnd::SetRange(int nLower, int nUpper, int nStep)
{
    Core::SetRange(*this, nLower, nUpper, nStep);
}

int HVProgressWnd::SetStep(int nStep)
{
    return Core::SetStep(*this, nStep);
}

int HVProgressWnd::SetPos(int nPos)
{
    return Core::SetPos(*this, nPos);
}

int HVProgressWnd::OffsetPos(int nDelta)
{
    return Core::OffsetPos(*this, nDelta);
}

int HVProgressWnd::StepIt()
{
    return Core::StepIt(*this);
}

void HVProgressWnd::SetText(const char* lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    // Core formats from the list once; va_end closes it only after SetTextV has used it.
    Core::SetTextV(*this, lpszFormat, args);
    va_end(args);
}

void HVProgressWnd::SetWindowTitle(const CString& strTitle)
{
    // Only the stored title changes; this call makes no window call, so the caption itself is not
    // touched here.
    m_strTitle = strTitle;
}

void HVProgressWnd::PeekAndPump(int bCancelOnESCkey)
{
    Core::PeekAndPump(*this, bCancelOnESCkey);
}

BOOL HVProgressWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return Core::OnCommand(*this, wParam, lParam);
}

void HVProgressWnd::OnCancel()
{
    Core::OnCancel(*this);
}

BOOL HVProgressWnd::OnEraseBkgnd(CDC* pDC)
{
    // Core needs only the device context, not the window.
    return Core::OnEraseBkgnd(pDC);
}

BOOL HVProgressWnd::DestroyWindow()
{
    return Core::DestroyWindow(*this);
}

void HVProgressWnd::GetPreviousSettings()
{
    Core::GetPreviousSettings(*this);
}

void HVProgressWnd::SaveCurrentSettings()
{
    Core::SaveCurrentSettings(*this);
}
