// CFontHandler: the stored LOGFONT record and its DPI rule, malformed
// records, independent handlers and copies, and the fixed-pitch picker over
// a private fontconfig setup (DejaVu and Liberation fonts from Debian
// packages) so that the faces listed do not depend on the machine.
#include <cstring>
#include <filesystem>

#include "UtilitiesTestSupport.h"
#include "utilities/CFontHandler.h"

namespace {

// FontPickerTest::SetUp checks both folders and skips the picker tests when either font file is
// missing. The fonts.conf it writes lists only these two folders.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu";          // fonts-dejavu-core
const char* const kLiberation = "/usr/share/fonts/truetype/liberation";  // fonts-liberation

// The host's font dialog template, with the controls the picker relies on.
const char* const kHostTemplate = R"rc(
IDD_XFONTDIALOG DIALOG 0, 0, 252, 150
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Font"
BEGIN
    COMBOBOX        1136,7,16,98,76,CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1137,110,16,74,76,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    COMBOBOX        1138,189,16,36,76,CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP
    CTEXT           "AaBbYyZz",1092,13,108,168,18
    LTEXT           "Not a fixed-pitch face",1200,13,128,168,10
    DEFPUSHBUTTON   "OK",IDOK,195,101,50,14
    PUSHBUTTON      "Cancel",IDCANCEL,195,118,50,14
END
)rc";

// Returns the raw record stored under the section and entry, or an empty vector when
// GetProfileBinary finds nothing usable. The caller owns the buffer GetProfileBinary allocates and
// frees it with delete[], which does nothing when the pointer stayed null.
std::vector<BYTE> Stored(const char* section = "Settings", const char* entry = "Font")
{
    BYTE* data = nullptr;
    UINT n = 0;
    std::vector<BYTE> out;
    if (AfxGetApp()->GetProfileBinary(section, entry, &data, &n))
        out.assign(data, data + n);
    delete[] data;
    return out;
}

// EncodeLogFont fills 60 bytes here: 28 bytes of numeric fields, then the 32-byte face. The
// expected vectors below are built on this layout.
std::vector<BYTE> Encoded(const LOGFONT& lf)
{
    BYTE bytes[60];
    CFontHandler::EncodeLogFont(lf, bytes);
    return std::vector<BYTE>(bytes, bytes + 60);
}

// The LOGFONT is value-initialised and at most LF_FACESIZE - 1 characters are copied, so the last
// face byte stays zero and every record built from it has a terminated face.
LOGFONT Face(const char* face, LONG height, LONG weight, BYTE italic)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

using FontHandlerTest = HvuUiTest;

TEST_F(FontHandlerTest, DefaultRecordFollowsTheScreenResolution)
{
    struct Case {
        int dpiX, dpiY;
        BYTE heightLow;  // low byte of the little-endian height
    };
    // heightLow is the low byte of the stored height: 0xF4 is -12 and 0xEE is -18 in two's
    // complement. The 96x120 case gives the same byte as 120x120, so only the vertical resolution
    // changes the default height.
    for (const Case c : {Case{96, 96, 0xF4}, Case{120, 120, 0xEE}, Case{96, 120, 0xEE}}) {
        SCOPED_TRACE(testing::Message() << c.dpiX << "x" << c.dpiY);
        m_ui.SetScreenDpi(c.dpiX, c.dpiY);
        // With an empty record the constructor falls back to the default and writes it, and
        // Stored() then reads that.
        AfxGetApp()->WriteProfileBinary("Settings", "Font", nullptr, 0);
        CFontHandler handler;
        // height, width, escapement, orientation, weight; italic ... pitch; face
        std::vector<BYTE> expected = {c.heightLow, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                      0x90, 0x01, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0x31};
        const char face[32] = "Fixedsys";
        // The face field is the full 32 bytes: "Fixedsys" padded with zeros from the array's
        // initialisation.
        expected.insert(expected.end(), face, face + 32);
        EXPECT_EQ(Stored(), expected);
        LOGFONT lf{};
        handler.GetLogFont(&lf);
        // Re-encoding the fields shows that GetLogFont returns exactly what the record holds.
        EXPECT_EQ(Encoded(lf), expected);
    }
}

TEST_F(FontHandlerTest, MalformedRecordsAreReplacedByTheDefault)
{
    // A valid 60-byte record with non-default values, so a load that kept it can be told apart
    // from the default.
    const std::vector<BYTE> good = Encoded(Face("Courier New", -20, FW_BOLD, 1));
    std::vector<BYTE> unterminated = good;
    // Offset 28 is where the face starts; filling all 32 bytes leaves no zero to end it.
    std::memset(unterminated.data() + 28, 'A', 32);
    struct Case {
        const char* name;
        std::vector<BYTE> record;
    };
    const Case cases[] = {
        {"59 bytes", std::vector<BYTE>(good.begin(), good.end() - 1)},
        {"61 bytes", [&] { auto v = good; v.push_back(0); return v; }()},
        {"face without its zero", unterminated},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AfxGetApp()->WriteProfileBinary("Settings", "Font", const_cast<BYTE*>(c.record.data()),
                                        static_cast<UINT>(c.record.size()));
        CFontHandler handler;
        LOGFONT lf{};
        handler.GetLogFont(&lf);
        EXPECT_STREQ(lf.lfFaceName, "Fixedsys");
        EXPECT_EQ(lf.lfHeight, -12);
        // The default is written back at once, so the bad record does not stay in the profile.
        EXPECT_EQ(Stored(), Encoded(lf));  // saved at once
    }
    // Not hexadecimal at all: as if absent.
    AfxGetApp()->WriteProfileString("Settings", "Font", "not hex");
    CFontHandler fromText;
    EXPECT_EQ(Stored().size(), 60u);

    // A good record loads unchanged.
    AfxGetApp()->WriteProfileBinary("Settings", "Font", const_cast<BYTE*>(good.data()), 60);
    CFontHandler loaded;
    LOGFONT lf{};
    loaded.GetLogFont(&lf);
    EXPECT_EQ(Encoded(lf), good);
}

TEST_F(FontHandlerTest, HandlersSectionsReloadResetAndCopies)
{
    // Both handlers exist before the record is written, so each keeps the state it loaded at
    // construction until ReloadFont.
    CFontHandler a("Display", "Font");
    CFontHandler b("Display", "Other");
    const std::vector<BYTE> courier = Encoded(Face("Courier", -15, FW_NORMAL, 0));
    AfxGetApp()->WriteProfileBinary("Display", "Font", const_cast<BYTE*>(courier.data()), 60);
    LOGFONT lf{};
    // b reads the "Other" entry, which holds only the default its own constructor stored.
    b.ReloadFont();
    b.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Fixedsys");  // its own entry
    a.ReloadFont();
    a.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier");

    // Copies own their fonts: the original's end leaves the copy's intact.
    auto original = std::make_unique<CFontHandler>("Display", "Font");
    CFontHandler copy(*original);
    CFontHandler assigned("Display", "Other");
    assigned = *original;
    // The copy owns a separate font object, so its pointer differs and its font outlives the
    // original's destruction at the reset below.
    EXPECT_NE(copy.GetFont(), original->GetFont());
    original.reset();
    copy.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier");
    // Self-assignment must leave the font in place.
    assigned = assigned;
    assigned.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier");

    a.ResetDefaultFont();
    a.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Fixedsys");
    // ResetDefaultFont stores the default under the handler's own section and entry.
    EXPECT_EQ(Stored("Display", "Font"), Encoded(lf));
    // Another handler of the same entry saves; reloading picks that up.
    m_ui.SetScreenDpi(120, 120);
    CFontHandler other("Display", "Font");
    other.ResetDefaultFont();
    a.ReloadFont();
    a.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -18);
    // Called while the font object already holds a font; afterwards it must still hold one.
    a.CreateDefaultFont();  // on a font object that holds one already
    EXPECT_TRUE(a.GetFont()->IsCreated());
}

class FontPickerTest : public HvuUiTest {
protected:
    void SetUp() override
    {
        // Without both font files the list would depend on what the host has installed, so the
        // test is skipped.
        if (!std::filesystem::exists(std::string(kDejaVu) + "/DejaVuSansMono.ttf") ||
            !std::filesystem::exists(std::string(kLiberation) + "/LiberationMono-Regular.ttf"))
            GTEST_SKIP() << "fonts-dejavu-core and fonts-liberation are needed";
        // The fonts.conf limits fontconfig to the two package folders, with its cache inside the
        // temporary folder. The aliases make Courier New and Courier resolve to Liberation Mono,
        // which is fixed-pitch, and Lucida Console to DejaVu Sans, which is proportional.
        // monospace prefers DejaVu Sans Mono.
        const std::string conf = m_dir.Write("fonts.conf", std::string(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <dir>)") + kDejaVu + "</dir>\n  <dir>" + kLiberation + "</dir>\n  <cachedir>" + m_dir.Path() + R"(/cache</cachedir>
  <alias><family>Courier New</family><accept><family>Liberation Mono</family></accept></alias>
  <alias><family>Courier</family><accept><family>Liberation Mono</family></accept></alias>
  <alias><family>Lucida Console</family><accept><family>DejaVu Sans</family></accept></alias>
  <alias><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
)");
        // FONTCONFIG_FILE and FONTCONFIG_PATH point fontconfig at this file instead of the system
        // setup.
        m_env.Set("FONTCONFIG_FILE", conf.c_str());
        m_env.Set("FONTCONFIG_PATH", m_dir.Path().c_str());
        // The picker loads IDD_XFONTDIALOG from these resources. Without it Select fails, as the
        // last test of this file shows.
        AfxRegisterHostResources(kHostTemplate, "host");
    }

    TempFolder m_dir;
    ScopedEnv m_env;
};

TEST_F(FontPickerTest, ListsOnlyTheListedFacesThatResolveToFixedPitch)
{
    LOGFONT before{};
    CFontHandler handler;
    handler.GetLogFont(&before);
    // The script is queued now and runs when Select below opens the dialog. It checks the
    // controls, then picks a face, a style and a size and presses OK.
    m_ui.ScriptDialog("IDD_XFONTDIALOG",
                      {Dlg::Call([](CDialog& d) {
                           CString caption;
                           d.GetWindowText(caption);
                           // The picker replaces the template's "Font" caption.
                           EXPECT_EQ(caption, "Choose font");
                           auto* faces = static_cast<CComboBox*>(d.GetDlgItem(1136));
                           std::vector<CString> listed;
                           for (int i = 0; i < faces->GetCount(); ++i) {
                               CString s;
                               faces->GetLBText(i, s);
                               listed.push_back(s);
                           }
                           // Lucida Console resolves to a proportional face;
                           // DejaVu Sans Mono is fixed-pitch but not listed.
                           EXPECT_EQ(listed, (std::vector<CString>{"Courier", "Courier New", "Fixedsys"}));
                           EXPECT_FALSE(d.GetDlgItem(1200)->IsWindowVisible());
                           CDC dc;
                           AfxGetControlColors(d.GetDlgItem(1200), dc);
                           // 0xFF0000 is blue, because COLORREF keeps red in the low byte.
                           EXPECT_EQ(dc.GetTextColor(), 0xFF0000u);
                       }),
                       Dlg::SelectString(1136, "Courier New"), Dlg::Select(1137, 3), Dlg::SetText(1138, "12"),
                       Dlg::OK()});
    // Select returns 1 when the dialog ends with OK and 0 when it ends with Cancel.
    EXPECT_EQ(handler.Select(), 1);
    EXPECT_TRUE(m_ui.ScriptErrors().empty());
    LOGFONT lf{};
    handler.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Courier New");
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);  // Bold Italic chosen
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfHeight, -16);        // 12 points at 96 dpi
    // The chosen font is saved as soon as the dialog closes.
    EXPECT_EQ(Stored(), Encoded(lf));

    // The stored "Fixedsys" is selected at the start; Cancel changes nothing.
    handler.ResetDefaultFont();
    m_ui.ScriptDialog("IDD_XFONTDIALOG", {Dlg::Call([](CDialog& d) {
                                              auto* faces = static_cast<CComboBox*>(d.GetDlgItem(1136));
                                              CString s;
                                              faces->GetLBText(faces->GetCurSel(), s);
                                              EXPECT_EQ(s, "Fixedsys");
                                              // The selected entry is scrolled to the top of the
                                              // list.
                                              EXPECT_EQ(faces->GetTopIndex(), faces->GetCurSel());
                                          }),
                                          Dlg::Cancel()});
    // Cancel leaves both the stored record and the handler's font as they were.
    EXPECT_EQ(handler.Select(), 0);
    handler.GetLogFont(&lf);
    EXPECT_STREQ(lf.lfFaceName, "Fixedsys");
    EXPECT_TRUE(m_ui.MessageBoxes().empty());
}

TEST_F(FontHandlerTest, MissingTemplateReportsTheCommonDialogError)
{
    // This fixture registers no template, so the dialog cannot be created. Select reports the
    // common dialog error in one OK box whose caption is the application's name.
    CFontHandler handler;
    EXPECT_EQ(handler.Select(), 0);
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(m_ui.MessageBoxes()[0].strText, "Common dialog err: 6");
    EXPECT_EQ(m_ui.MessageBoxes()[0].strCaption, "HvuTest");
    EXPECT_EQ(m_ui.MessageBoxes()[0].Buttons(), MB_OK);
}

}  // namespace
