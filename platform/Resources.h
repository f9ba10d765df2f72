#pragma once
// The resource chain: dialog templates and string tables, parsed from the
// resource text of each module (syntax: resources/README.md).
//
// Lookups search the host's modules first, then the libraries' modules in the
// order they were registered; the first module that has the id wins. Each
// registration adds one module, even when the same text is registered again.
#include <deque>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

// A malformed resource text: the message names the module, the line and what
// was expected.
class PLATFORM_API CResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One control of a dialog template. Rectangles are in dialog units.
struct PLATFORM_API CDlgItemTemplate {
    CString strStatement;  // "PUSHBUTTON", "EDITTEXT", "CONTROL", ...
    CString strClass;      // "Button", "Edit", "Static", "ListBox", "ComboBox", "msctls_progress32" or custom
    CString strText;
    int nID = 0;
    CRect rect;            // left, top, right, bottom from x, y, cx, cy
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    std::vector<std::string> styleNames;  // symbolic names in effect (after NOT)
    int nLine = 0;                         // line in the resource text

    BOOL HasStyle(const char* lpszName) const;
};

struct PLATFORM_API CDialogTemplate {
    UINT nID = 0;           // 0 when named
    CString strName;        // the identifier of a named template
    CString strModule;
    CRect rect;             // dialog units
    DWORD dwStyle = 0;
    DWORD dwExStyle = 0;
    std::vector<std::string> styleNames;
    CString strCaption;
    int nPointSize = 0;
    CString strFaceName;
    std::vector<CDlgItemTemplate> items;  // in template (tab) order

    const CDlgItemTemplate* FindItem(int nID) const;
};

struct PLATFORM_API CResourceModule {
    CString strName;
    std::map<UINT, CString> strings;
    std::vector<CDialogTemplate> dialogs;

    const CDialogTemplate* FindDialog(UINT nID) const;
    const CDialogTemplate* FindDialog(LPCTSTR lpszName) const;
};

// Parses one module's text; throws CResourceError.
PLATFORM_API CResourceModule AfxParseResources(const char* lpszText, const char* lpszModuleName);

// Registration: libraries append (in the order of their init calls), hosts go
// before all libraries (a later host registration goes before earlier ones).
// Both throw CResourceError for malformed text and register nothing then.
PLATFORM_API void AfxRegisterResources(const char* lpszText, const char* lpszModuleName);
PLATFORM_API void AfxRegisterHostResources(const char* lpszText, const char* lpszModuleName);

// Lookups through the chain.
PLATFORM_API BOOL AfxLoadString(UINT nID, CString& rString);
PLATFORM_API const CDialogTemplate* AfxFindDialogTemplate(UINT nID);
PLATFORM_API const CDialogTemplate* AfxFindDialogTemplate(LPCTSTR lpszName);

// The chain itself, for hosts and tests (e.g. to start each test from an
// empty chain and restore it afterwards).
class PLATFORM_API CResourceChain {
public:
    static CResourceChain& Get();
    // Names of the modules in search order.
    std::vector<CString> ModuleNames() const;
    void Clear();
    // The whole chain, to save and restore it (tests).
    struct State {
        std::deque<CResourceModule> host;     // search order: front first
        std::deque<CResourceModule> library;  // search order: front first
    };
    void Swap(State& state) { std::swap(m_state, state); }

    void AddHost(CResourceModule module);
    void AddLibrary(CResourceModule module);
    const CString* FindString(UINT nID) const;
    const CDialogTemplate* FindDialog(UINT nID) const;
    const CDialogTemplate* FindDialog(LPCTSTR lpszName) const;

private:
    CResourceChain() = default;
    // Deques: adding a module at either end keeps the templates and strings
    // of the others where they are, so pointers from lookups stay valid.
    State m_state;
};
