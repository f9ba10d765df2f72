/*
 * Prepares the process's application object for the GUI: it picks and creates the profile file,
 * attaches an INI profile store and the Qt back end, and on the first construction registers the
 * dialog templates and initializes both libraries. The destructor detaches the back end again.
 */
#include "GuiHost.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

#include "conversion/Seqio.h"
#include "platform/Resources.h"
#include "utilities/HvuInit.h"

namespace {

// The font picker's template (hvu runs it by name; the host provides it)
// and the About box.
const char* const kResources = R"rc(
IDD_XFONTDIALOG DIALOG 0, 0, 252, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "&Font:",-1,7,6,98,9
    COMBOBOX        1136,7,16,98,76,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Font st&yle:",-1,110,6,74,9
    COMBOBOX        1137,110,16,74,76,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "&Size:",-1,189,6,36,9
    COMBOBOX        1138,189,16,36,76,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    GROUPBOX        "Sample",-1,7,97,181,46
    CTEXT           "AaBbYyZz",1092,13,108,168,18
    LTEXT           "",1200,13,128,168,10
    DEFPUSHBUTTON   "OK",IDOK,195,101,50,14
    PUSHBUTTON      "Cancel",IDCANCEL,195,118,50,14
END

IDD_GUI_ABOUT DIALOG 0, 0, 230, 96
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "About tesselon-gui"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "tesselon-gui )rc" TESSELON_GUI_VERSION R"rc(",1001,10,10,210,10
    LTEXT           "Opens, shows and converts sequence files with the Tesselon libraries.",1002,10,24,210,20
    LTEXT           "Project page",1003,10,50,210,10
    DEFPUSHBUTTON   "OK",IDOK,90,74,50,14
END
)rc";

}  // namespace

// A null back end is replaced by a default QtBackend; either way the host owns it.
GuiHost::GuiHost(const QString& strProfilePath, std::unique_ptr<QtBackend> pUi)
    : m_pUi(pUi ? std::move(pUi) : std::make_unique<QtBackend>()), m_app("tesselon-gui")
{
    // An empty path selects the library's default profile location for this program name.
    m_strProfile = strProfilePath.isEmpty()
                       ? QString::fromUtf8(static_cast<const char*>(CIniProfileStore::DefaultPath("tesselon-gui")))
                       : strProfilePath;
    // The directory is created first so that the INI store has somewhere to write.
    QDir().mkpath(QFileInfo(m_strProfile).absolutePath());
    m_app.SetProfileStore(std::make_shared<CIniProfileStore>(CString(m_strProfile.toUtf8().constData())));
    // The app gets only a raw pointer; the host keeps ownership of the back end.
    m_app.SetBackend(m_pUi.get());
    // Once per process: each call would register the templates again.
    static const bool bRegistered = [] {
        AfxRegisterHostResources(kResources, "tesselon-gui");
        InitTesselonDll();
        InitHvuDll();
        return true;
    }();
    (void)bRegistered;
}

GuiHost::~GuiHost()
{
    // Detached so that the app is left holding no pointer to the back end this host owns.
    m_app.SetBackend(nullptr);
}
