// Resource text parsing and the resource chain.
#include <string>

#include "PlatformTestSupport.h"

namespace {

// RC-style text with one dialog and two string tables, covering both comment kinds, an #include
// line, doubled quotes, backslash escapes and both BEGIN/END and brace blocks.
const char* const kSample = R"rc(
// A dialog and two string tables, as the libraries write them.
#include "resource.h"
5004 DIALOG DISCARDABLE 0, 0, 228, 146
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
EXSTYLE WS_EX_CONTEXTHELP
CAPTION "Alignment processing"
FONT 8, "MS Sans Serif"
BEGIN
    DEFPUSHBUTTON   "OK",IDOK,171,7,50,14
    PUSHBUTTON      "Cancel",2,171,24,50,14
    GROUPBOX        "Padding",IDC_STATIC,7,7,150,50
    CONTROL         "Pad",1009,"button",BS_AUTORADIOBUTTON | WS_GROUP,13,18,60,10
    CONTROL         "Truncate",1008,"Button",BS_AUTORADIOBUTTON,13,30,60,10
    AUTOCHECKBOX    "Show this dialog box",5014,7,130,100,10,NOT WS_TABSTOP
    LTEXT           "Cut off pos:",-1,7,70,40,8,NOT WS_VISIBLE
    EDITTEXT        1001,50,68,40,14,ES_AUTOHSCROLL | WS_DISABLED
    COMBOBOX        1002,50,90,80,60,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL
    LISTBOX         1003,50,110,80,30,LBS_SORT | LBS_NOTIFY | WS_VSCROLL
    CONTROL         "",1004,"msctls_progress32",PBS_SMOOTH,7,140,200,8
    CONTROL         "link",1005,"HyperLink",HL_UNDERLINE | 0x10,7,150,20,8
END

STRINGTABLE DISCARDABLE
BEGIN
    1    "You have disabled the ""Alignment processing"" dialog box."
    117, "Index \"%d\"\tout of range\nPlease report this.\x41\101"
END
/* a second table
   in the same text */
STRINGTABLE
{
    2 "two"
}
)rc";

TEST(ResourceParse, DialogTemplateKeepsEveryField)
{
    const CResourceModule m = AfxParseResources(kSample, "Tesselon");
    ASSERT_EQ(m.dialogs.size(), 1u);
    const CDialogTemplate& d = m.dialogs[0];
    EXPECT_EQ(d.nID, 5004u);
    EXPECT_EQ(d.strCaption, "Alignment processing");
    EXPECT_EQ(d.nPointSize, 8);
    EXPECT_EQ(d.strFaceName, "MS Sans Serif");
    // The dialog rectangle keeps the four numbers as given.
    EXPECT_EQ(d.rect, CRect(0, 0, 228, 146));
    EXPECT_EQ(d.dwStyle, DWORD(0x80 | WS_POPUP | WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(d.dwExStyle, DWORD(WS_EX_CONTEXTHELP));
    // Every control counts, including the group box and the static text with id -1.
    ASSERT_EQ(d.items.size(), 12u);

    const CDlgItemTemplate* ok = d.FindItem(IDOK);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->strClass, "Button");
    EXPECT_EQ(ok->dwStyle & BS_TYPEMASK, DWORD(BS_DEFPUSHBUTTON));
    // Item rectangles are built from x, y, width and height: 171+50 gives 221 and 7+14 gives 21.
    EXPECT_EQ(ok->rect, CRect(171, 7, 221, 21));

    const CDlgItemTemplate* pad = d.FindItem(1009);
    EXPECT_EQ(pad->strClass, "Button") << "class names are matched case-blind";
    EXPECT_TRUE(pad->HasStyle("WS_GROUP"));
    EXPECT_EQ(pad->dwStyle & BS_TYPEMASK, DWORD(BS_AUTORADIOBUTTON));

    const CDlgItemTemplate* show = d.FindItem(5014);
    EXPECT_FALSE(show->dwStyle & WS_TABSTOP) << "NOT removes a default style";
    EXPECT_FALSE(show->HasStyle("WS_TABSTOP"));
    EXPECT_TRUE(show->HasStyle("BS_AUTOCHECKBOX"));

    // The LTEXT has id -1, so it is reached by its place in source order, counting from 0, rather
    // than by FindItem.
    EXPECT_EQ(d.items[6].strText, "Cut off pos:");
    EXPECT_FALSE(d.items[6].dwStyle & WS_VISIBLE);
    EXPECT_TRUE(d.FindItem(1001)->dwStyle & WS_DISABLED);
    EXPECT_TRUE(d.FindItem(1001)->dwStyle & WS_TABSTOP) << "EDITTEXT keeps its default tab stop";

    const CDlgItemTemplate* combo = d.FindItem(1002);
    // The low two bits hold the combo type, which the given CBS_DROPDOWNLIST sets in place of the
    // default.
    EXPECT_EQ(combo->dwStyle & 0x3, DWORD(CBS_DROPDOWNLIST)) << "a given combo type replaces CBS_SIMPLE";
    EXPECT_FALSE(combo->HasStyle("CBS_SIMPLE"));

    // A common-control class name is kept as written.
    EXPECT_EQ(d.FindItem(1004)->strClass, "msctls_progress32");
    const CDlgItemTemplate* custom = d.FindItem(1005);
    EXPECT_EQ(custom->strClass, "HyperLink");
    EXPECT_TRUE(custom->HasStyle("HL_UNDERLINE")) << "custom classes keep unknown style names";
    EXPECT_EQ(custom->dwStyle & 0x10, DWORD(0x10));
}

TEST(ResourceParse, StringTablesDecodeEscapes)
{
    const CResourceModule m = AfxParseResources(kSample, "Tesselon");
    // Strings from both tables merge into one map: 3 entries.
    ASSERT_EQ(m.strings.size(), 3u);
    EXPECT_EQ(m.strings.at(1), "You have disabled the \"Alignment processing\" dialog box.");
    // A doubled quote becomes one quote, and the hex and octal escapes both decode, as the
    // trailing "AA" shows.
    EXPECT_EQ(m.strings.at(117), "Index \"%d\"\tout of range\nPlease report this.AA");
    EXPECT_EQ(m.strings.at(2), "two");
}

TEST(ResourceParse, NamedTemplate)
{
    // A DIALOGEX header with a fifth number and a FONT line with extra fields is accepted, and the
    // dialog is keyed by name.
    const CResourceModule m =
        AfxParseResources("IDD_XFONTDIALOG DIALOGEX 13, 54, 264, 147, 0\nCAPTION \"Font\"\n"
                          "FONT 8, \"MS Shell Dlg\", 0, 0, 0x1\nBEGIN\n LTEXT \"&Font:\",1088,6,3,40,9\nEND\n",
                          "host");
    ASSERT_NE(m.FindDialog("IDD_XFONTDIALOG"), nullptr);
    EXPECT_EQ(m.FindDialog("IDD_XFONTDIALOG")->strCaption, "Font");
    // A named dialog is not found by numeric id.
    EXPECT_EQ(m.FindDialog(0u), nullptr);
}

// Each malformed text must fail at registration with the module, the line and
// a hint of what was wrong.
TEST(ResourceParse, MalformedTextIsReportedWithLine)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Where a table is cut off before END, the error falls on the line where input ends, past the
    // last newline.
    const Case cases[] = {
        {"STRINGTABLE\nBEGIN\n  5 \"open\nEND\n", "line 3: string not closed"},
        {"STRINGTABLE\nBEGIN\n  5 \"a\"\n  5 \"b\"\nEND\n", "line 4: string id 5 defined twice"},
        {"STRINGTABLE\nBEGIN\n  5 \"a\"\n", "line 4: expected a string id or END"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  PUSHBUTTON \"OK\" 1,0,0,5,5\nEND\n", "line 3: expected ','"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  PUSHBUTTON \"OK\",1,0,0,5,5,WS_TABSTOPP\nEND\n",
         "line 3: unknown style 'WS_TABSTOPP'"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  BUTTON \"OK\",1,0,0,5,5\nEND\n", "line 3: expected a control statement"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  PUSHBUTTON \"A\",7,0,0,5,5\n  PUSHBUTTON \"B\",7,0,0,5,5\nEND\n",
         "line 4: control id 7 used twice"},
        {"1 DIALOG 0,0,10,10\nBEGIN\nEND\n1 DIALOG 0,0,10,10\nBEGIN\nEND\n", "line 4: dialog 1 defined twice"},
        {"1 MENU\nBEGIN\nEND\n", "line 1: expected DIALOG"},
        {"1 DIALOG 0,0,10,10\nMENU 3\nBEGIN\nEND\n", "line 2: unsupported dialog statement 'MENU'"},
        {"1 DIALOG 0,0,10,10\nBEGIN\n  AUTOCHECKBOX \"x\",3,0,0,5,5,BS_PUSHBUTTON\nEND\n",
         "line 3: style BS_PUSHBUTTON cannot be given"},
        {"/* never closed\n", "line 1: comment not closed"},
        {"STRINGTABLE\nBEGIN\n 99999999999 \"x\"\nEND\n", "line 3: number too large"},
        {"STRINGTABLE\nBEGIN\n 1 \"\\q\"\nEND\n", "line 3: unknown escape"},
    };
    for (const Case& c : cases) {
        try {
            AfxParseResources(c.text, "Tesselon");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const CResourceError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("Tesselon resources, "), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << "got: " << what << "\nfor: " << c.text;
        }
    }
}

// Any exception other than CResourceError, or a crash, fails the test.
TEST(ResourceParse, ArbitraryBytesNeverCrash)
{
    // Truncations of a valid text at every length: each either parses or
    // throws CResourceError.
    const std::string text = kSample;
    for (size_t n = 0; n <= text.size(); ++n) {
        const std::string cut = text.substr(0, n);
        try {
            AfxParseResources(cut.c_str(), "cut");
        } catch (const CResourceError&) {
        }
    }
}

TEST(ResourceChain, HostFirstThenLibrariesInRegistrationOrder)
{
    ChainScope scope;
    // Id 1 is defined by both libraries, id 3 by library B and the host, and dialog 10 by both
    // libraries.
    AfxRegisterResources("STRINGTABLE BEGIN 1 \"lib A\" 2 \"only A\" END 10 DIALOG 0,0,1,1 CAPTION \"A\" BEGIN END",
                         "A");
    AfxRegisterResources("STRINGTABLE BEGIN 1 \"lib B\" 3 \"only B\" END 10 DIALOG 0,0,1,1 CAPTION \"B\" BEGIN END",
                         "B");
    AfxRegisterHostResources("STRINGTABLE BEGIN 3 \"host\" END", "host");

    CString s;
    // With no host entry, the library registered first wins, so id 1 comes from A.
    EXPECT_TRUE(AfxLoadString(1, s));
    EXPECT_EQ(s, "lib A");
    // The host is searched first even though it was registered last.
    EXPECT_TRUE(AfxLoadString(3, s));
    EXPECT_EQ(s, "host");
    EXPECT_TRUE(AfxLoadString(2, s));
    EXPECT_EQ(s, "only A");
    // A failed load returns FALSE and leaves the string empty.
    EXPECT_FALSE(AfxLoadString(4, s));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_TRUE(s.LoadString(1)) << "CString::LoadString goes through the chain";
    EXPECT_EQ(s, "lib A");

    ASSERT_NE(AfxFindDialogTemplate(10), nullptr);
    EXPECT_EQ(AfxFindDialogTemplate(10)->strCaption, "A");
    // The host is listed first, then the libraries in registration order.
    EXPECT_EQ(CResourceChain::Get().ModuleNames(), (std::vector<CString>{"host", "A", "B"}));
}

TEST(ResourceChain, EachRegistrationAddsOneModuleAndBadTextAddsNone)
{
    ChainScope scope;
    const char* text = "STRINGTABLE BEGIN 1 \"x\" END";
    AfxRegisterResources(text, "lib");
    // The same name registered twice adds two modules; names are not merged.
    AfxRegisterResources(text, "lib");
    EXPECT_EQ(CResourceChain::Get().ModuleNames().size(), 2u);
    // A string id without text fails to parse, and the chain does not grow, since parsing happens
    // before the module is added.
    EXPECT_THROW(AfxRegisterResources("STRINGTABLE BEGIN 1 END", "bad"), CResourceError);
    EXPECT_EQ(CResourceChain::Get().ModuleNames().size(), 2u);
}

}  // namespace
