/*
 * Every member forwards to progress_core::Core instantiated with ConversionStyle. Core is a friend
 * of the class and reaches its private controls and state. Both constructors call Core::Construct
 * before anything else, and the destructor ends with Core::Destruct. The second constructor stores
 * the title and then creates the window at once.
 */
#include "conversion/ProgressWindow.h"

#include "utilities/ProgressWindowCore.h"

namespace
{

// The conversion library's window stays above the host's windows, and
// Clear makes Cancel usable again for the next file.
struct ConversionStyle
{
    // A modal-style frame, kept above other windows.
    static constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST;
    // Read by Core's Clear, which then enables the Cancel button again.
    static constexpr bool kClearEnablesCancel = true;
};

using Core = progress_core::Core<tesselon::ProgressWindow, ConversionStyle>;

// The header's child ids must match the ids Core uses to create and find the controls; a mismatch
// stops the build.
static_assert(tesselon::ProgressWindow::kIdCancel == progress_core::kIdCancel &&
              tesselon::ProgressWindow::kIdText == progress_core::kIdText &&
              tesselon::ProgressWindow::kIdProgress == progress_core::kIdProgress);

}  // namespace

namespace tesselon
{

ProgressWindow::ProgressWindow()
{
    Core::Construct(*this);
}

ProgressWindow::ProgressWindow(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    Core::Construct(*this);
    m_strTitle = lpszTitle;
    Create(pParent, lpszTitle, bSmooth);
}

ProgressWindow::~ProgressWindow()
{
    Core::Destruct(*this);
}

int ProgressWindow::Create(CWnd* pParent, const char* lpszTitle, int bSmooth)
{
    return Core::Create(*this, pParent, lpszTitle, bSmooth);
}

int ProgressWindow::GoModal(const char* lpszTitle, int bSmooth)
{
    return Core::GoModal(*this, lpszTitle, bSmooth);
}

void ProgressWindow::SetWindowSize(int nNumTextLines, int nWindowWidth)
{
    Core::SetWindowSize(*this, nNumTextLines, nWindowWidth);
}

void ProgressWindow::Clear()
{
    Core::Clear(*this);
}

void ProgressWindow::Show()
{
    Core::Show(*this);
}

void ProgressWindow::Hide()
{
    Core::Hide(*this);
}

void ProgressWindow::SetRange(int nLower, int nUpper, int nStep)
{
    Core::SetRange(*this, nLower, nUpper, nStep);
}

int ProgressWindow::SetStep(int nStep)
{
    return Core::SetStep(*this, nStep);
}

int ProgressWindow::SetPos(int nPos)
{
    return Core::SetPos(*this, nPos);
}

int ProgressWindow::OffsetPos(int nDelta)
{
    return Core::OffsetPos(*this, nDelta);
}

int ProgressWindow::StepIt()
{
    return Core::StepIt(*this);
}

void ProgressWindow::SetText(const char* lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    // The va_list is handed to Core, so formatting happens only once.
    Core::SetTextV(*this, lpszFormat, args);
    va_end(args);
}

void ProgressWindow::SetWindowTitle(const CString& strTitle)
{
    // Only the stored title changes here; the window's caption is not touched.
    m_strTitle = strTitle;
}

void ProgressWindow::EnableCancel(int bEnable)
{
    Core::EnableCancel(*this, bEnable);
}

void ProgressWindow::PeekAndPump(int bCancelOnESCkey)
{
    Core::PeekAndPump(*this, bCancelOnESCkey);
}

BOOL ProgressWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return Core::OnCommand(*this, wParam, lParam);
}

void ProgressWindow::OnCancel()
{
    Core::OnCancel(*this);
}

BOOL ProgressWindow::OnEraseBkgnd(CDC* pDC)
{
    return Core::OnEraseBkgnd(pDC);
}

BOOL ProgressWindow::DestroyWindow()
{
    return Core::DestroyWindow(*this);
}

}  // namespace tesselon
