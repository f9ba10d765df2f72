// Choice of the back end, and the steps of dialog scripts.
#include "platform/Backend.h"

#include "platform/App.h"

namespace {

// The innermost ScopedBackend's back end, if any.
CBackend*& ScopedSlot()
{
    static CBackend* slot = nullptr;
    return slot;
}

}  // namespace

CBackend* AfxGetBackend()
{
    if (CBackend* scoped = ScopedSlot())
        return scoped;
    if (CWinApp* app = AfxGetApp())
        if (CBackend* b = app->GetBackend())
            return b;
    static HeadlessBackend fallback;
    return &fallback;
}

ScopedBackend::ScopedBackend(CBackend& backend) : m_pPrevious(ScopedSlot())
{
    ScopedSlot() = &backend;
}

ScopedBackend::~ScopedBackend()
{
    ScopedSlot() = m_pPrevious;
}

namespace Dlg {

namespace {
Step Make(Step::Kind kind, int nID, int nValue = 0, const char* text = nullptr)
{
    Step s;
    s.kind = kind;
    s.nID = nID;
    s.nValue = nValue;
    s.strText = text ? text : "";
    return s;
}
}  // namespace

Step Click(int nID) { return Make(Step::Click, nID); }
Step Check(int nID, bool bChecked) { return Make(Step::Check, nID, bChecked ? 1 : 0); }
Step SetText(int nID, const char* lpszText) { return Make(Step::SetText, nID, 0, lpszText); }
Step Select(int nID, int nIndex) { return Make(Step::Select, nID, nIndex); }
Step SelectString(int nID, const char* lpszText) { return Make(Step::SelectString, nID, 0, lpszText); }
Step OK() { return Make(Step::Command, IDOK); }
Step Cancel() { return Make(Step::Command, IDCANCEL); }
Step Command(int nID) { return Make(Step::Command, nID); }
Step Help(int nID) { return Make(Step::Help, nID); }

Step Call(std::function<void(CDialog&)> fn)
{
    Step s = Make(Step::Call, 0);
    s.fn = std::move(fn);
    return s;
}

}  // namespace Dlg
