// Profile stores and the application object: INI round trips across
// reopening, atomic replacement, the overlay's fall-through, and the
// framework's profile calls.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "platform/afx.h"

namespace {

// The INI path sits in a "conf" folder that does not exist yet, so the first write must create it.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/platform-profile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_ini = m_dir + "/conf/Tesselon.ini";  // the folder does not exist yet
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Slurp() const
    {
        std::ifstream in(m_ini, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Lists the "conf" folder, skipping names that start with a dot, which drops "." and ".."; it
    // returns an empty list if the folder is missing.
    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        if (DIR* d = ::opendir((m_dir + "/conf").c_str())) {
            while (dirent* e = ::readdir(d))
                if (e->d_name[0] != '.')
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    std::string m_dir;
    std::string m_ini;
};

const BYTE kBlob[] = {0x00, 0x01, 0x7f, 0x80, 0xfe, 0xff, 'A', '\n'};

}  // namespace

TEST_F(ProfileTest, IniRoundTripSurvivesReopening)
{
    {
        // The first store goes out of scope before the file is reopened, so the reads below see
        // only what was written to disk.
        CIniProfileStore ini(m_ini.c_str());
        EXPECT_TRUE(ini.WriteInt("Settings", "Count", 42));
        EXPECT_TRUE(ini.WriteInt("Settings", "Negative", -7));
        EXPECT_TRUE(ini.WriteString("Settings", "Path", "C:\\seq\\x.fas"));
        // The reader trims spaces and works line by line (see ReadsHandWrittenFiles), so leading
        // and trailing spaces, the newline, the quotes and the backslash must survive some
        // encoding.
        EXPECT_TRUE(ini.WriteString("Settings", "Odd", "  two\nlines \"q\"\\ "));
        EXPECT_TRUE(ini.WriteString("Other", "Empty", ""));
        EXPECT_TRUE(ini.WriteBinary("Other", "Blob", kBlob, sizeof kBlob));
        EXPECT_TRUE(ini.WriteString("Settings", "Gone", "x"));
        // A null value deletes the key; a null key on the next lines deletes the whole section.
        EXPECT_TRUE(ini.WriteString("Settings", "Gone", nullptr));
        EXPECT_TRUE(ini.WriteString("Dropped", "k", "v"));
        EXPECT_TRUE(ini.WriteString("Dropped", nullptr, nullptr));
    }
    CIniProfileStore ini(m_ini.c_str());
    EXPECT_EQ(ini.GetInt("Settings", "Count", 0), 42);
    EXPECT_EQ(ini.GetInt("settings", "COUNT", 0), 42);  // names ignore case
    EXPECT_EQ(ini.GetInt("Settings", "Negative", 0), -7);
    EXPECT_EQ(ini.GetInt("Settings", "Missing", 5), 5);
    // A value that is not a number yields 0, not the default.
    EXPECT_EQ(ini.GetInt("Settings", "Path", 5), 0);  // not a number
    EXPECT_EQ(ini.GetString("Settings", "Path"), "C:\\seq\\x.fas");
    EXPECT_EQ(ini.GetString("Settings", "Odd"), "  two\nlines \"q\"\\ ");
    // A key that exists with an empty value returns "" instead of the default.
    EXPECT_EQ(ini.GetString("Other", "Empty", "default"), "");
    EXPECT_EQ(ini.GetString("Settings", "Gone", "default"), "default");
    EXPECT_EQ(ini.GetString("Dropped", "k", "default"), "default");
    std::vector<BYTE> blob;
    ASSERT_TRUE(ini.GetBinary("Other", "Blob", blob));
    EXPECT_EQ(blob, std::vector<BYTE>(std::begin(kBlob), std::end(kBlob)));
    EXPECT_FALSE(ini.GetBinary("Settings", "Path", blob));  // not hexadecimal

    std::string text = Slurp();
    EXPECT_NE(text.find("[Settings]\n"), std::string::npos) << text;
    // Section headers end in a plain LF, and binary data is stored as hexadecimal text on one key
    // line.
    EXPECT_NE(text.find("Blob=00017f80feff410a\n"), std::string::npos) << text;
    // The deleted section leaves no trace, not even its header.
    EXPECT_EQ(text.find("Dropped"), std::string::npos) << text;
}

TEST_F(ProfileTest, ReadsHandWrittenFiles)
{
    ASSERT_EQ(std::system(("mkdir -p '" + m_dir + "/conf'").c_str()), 0);
    // The file mixes CRLF endings, a comment, a key before any section, padded names and values, a
    // repeated key, a junk line, an empty section and the same section again in another case.
    std::ofstream(m_ini, std::ios::binary) << "; comment\r\n"
                                              "orphan=1\r\n"
                                              "[ Fonts ]\r\n"
                                              "  Face =  Courier New  \r\n"
                                              "Face=second\r\n"
                                              "junk line\r\n"
                                              "[Empty]\r\n"
                                              "[fonts]\r\n"
                                              "Size=10";
    CIniProfileStore ini(m_ini.c_str());
    // Spaces around the section name, key and value are trimmed, and the first "Face" wins over
    // the later one.
    EXPECT_EQ(ini.GetString("Fonts", "Face"), "Courier New");
    // Sections that differ only in case merge, so "Size" from the second header is found under
    // "FONTS".
    EXPECT_EQ(ini.GetInt("FONTS", "Size", 0), 10);
    // A key placed before any section is not reachable, even through an empty section name.
    EXPECT_EQ(ini.GetString("", "orphan", "none"), "none");
}

TEST_F(ProfileTest, WritesReplaceTheFileAtomically)
{
    CIniProfileStore ini(m_ini.c_str());
    ASSERT_TRUE(ini.WriteString("S", "Keep", "old value"));
    std::string before = Slurp();
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Tesselon.ini"});  // no temporary left

    // Make the next write fail part-way: the file-size limit turns write()
    // into EFBIG (as root, permissions would not stop us).
    struct rlimit old;
    // Lowering RLIMIT_FSIZE to 64 bytes makes the 4096-byte write fail; SIGXFSZ is ignored so the
    // process is not killed and write reports EFBIG instead.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    BOOL ok = ini.WriteString("S", "Big", std::string(4096, 'x').c_str());
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    // On failure the file keeps its old bytes and no temporary file is left behind.
    EXPECT_EQ(Slurp(), before);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"Tesselon.ini"});
    EXPECT_EQ(ini.GetString("S", "Big", "absent"), "absent");  // the store did not change either
    EXPECT_EQ(CIniProfileStore(m_ini.c_str()).GetString("S", "Keep"), "old value");
}

TEST_F(ProfileTest, OverlayReadsFallThroughAndWritesStayOnTop)
{
    {
        CIniProfileStore ini(m_ini.c_str());
        ini.WriteString("S", "A", "file a");
        ini.WriteString("S", "B", "file b");
        ini.WriteString("T", "C", "file c");
    }
    auto file = std::make_shared<CIniProfileStore>(m_ini.c_str());
    // The overlay reads through to the shared file store but keeps every write in itself.
    COverlayProfileStore overlay(file);
    EXPECT_EQ(overlay.GetString("S", "A"), "file a");
    EXPECT_TRUE(overlay.WriteString("S", "A", "run a"));
    EXPECT_TRUE(overlay.WriteString("S", "B", nullptr));
    // Deleting section T hides the file's "C", while the later write of "D" into T is still
    // visible.
    EXPECT_TRUE(overlay.WriteString("T", nullptr, nullptr));
    EXPECT_TRUE(overlay.WriteString("T", "D", "run d"));
    EXPECT_EQ(overlay.GetString("S", "A"), "run a");
    EXPECT_EQ(overlay.GetString("S", "B", "deleted"), "deleted");
    EXPECT_EQ(overlay.GetString("T", "C", "deleted"), "deleted");
    EXPECT_EQ(overlay.GetString("T", "D"), "run d");
    // Nothing reached the file.
    CIniProfileStore reread(m_ini.c_str());
    EXPECT_EQ(reread.GetString("S", "A"), "file a");
    EXPECT_EQ(reread.GetString("S", "B"), "file b");
    EXPECT_EQ(reread.GetString("T", "C"), "file c");
    EXPECT_EQ(reread.GetString("T", "D", "none"), "none");
}

TEST_F(ProfileTest, DefaultPathFollowsXdgConfigHome)
{
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    std::string saved = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    // An absolute XDG_CONFIG_HOME gives <dir>/<app>/<app>.ini.
    EXPECT_EQ(CIniProfileStore::DefaultPath("Tesselon"), CString((m_dir + "/Tesselon/Tesselon.ini").c_str()));
    ::setenv("XDG_CONFIG_HOME", "relative", 1);  // ignored: must be absolute
    ::setenv("HOME", "/home/someone", 1);
    // A relative XDG_CONFIG_HOME is ignored, so the path falls back to
    // $HOME/.config/<app>/<app>.ini.
    EXPECT_EQ(CIniProfileStore::DefaultPath("hvu"), "/home/someone/.config/hvu/hvu.ini");
    // XDG_CONFIG_HOME is put back as it was, or removed if it was unset.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ProfileTest, ApplicationProfileCalls)
{
    CWinApp app("TestApp");
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(AfxGetAppName(), "TestApp");
    app.SetProfileStore(std::make_shared<CIniProfileStore>(m_ini.c_str()));

    EXPECT_TRUE(app.WriteProfileInt("S", "N", 12));
    // GetProfileInt returns an unsigned value, hence the comparison with 12u.
    EXPECT_EQ(app.GetProfileInt("S", "N", 0), 12u);
    EXPECT_TRUE(app.WriteProfileString("S", "T", "text"));
    EXPECT_EQ(app.GetProfileString("S", "T"), "text");
    EXPECT_EQ(app.GetProfileString("S", "U"), "");
    EXPECT_TRUE(app.WriteProfileBinary("S", "B", const_cast<LPBYTE>(kBlob), sizeof kBlob));

    // Both outputs start with junk values to show that every call overwrites them.
    BYTE* pData = reinterpret_cast<BYTE*>(1);
    UINT nBytes = 99;
    // On success pData points to a new array holding the bytes, which the caller frees with
    // delete[], as done below.
    ASSERT_TRUE(app.GetProfileBinary("S", "B", &pData, &nBytes));
    ASSERT_EQ(nBytes, sizeof kBlob);
    EXPECT_EQ(std::vector<BYTE>(pData, pData + nBytes), std::vector<BYTE>(std::begin(kBlob), std::end(kBlob)));
    delete[] pData;
    // On failure the pointer is set to null and the count to 0.
    EXPECT_FALSE(app.GetProfileBinary("S", "missing", &pData, &nBytes));
    EXPECT_EQ(pData, nullptr);
    EXPECT_EQ(nBytes, 0u);

    // Writes made through the app reach the INI file on disk.
    EXPECT_EQ(CIniProfileStore(m_ini.c_str()).GetInt("S", "N", 0), 12);
}

// Constructing a CWinApp makes it the current app and destroying it restores the previous one; a
// null name falls back to "Tesselon".
TEST(Application, DefaultAppAndNesting)
{
    CWinApp* pDefault = AfxGetApp();
    ASSERT_NE(pDefault, nullptr);
    {
        CWinApp outer("Outer");
        {
            CWinApp inner(nullptr);
            EXPECT_EQ(AfxGetApp(), &inner);
            EXPECT_EQ(inner.GetAppName(), "Tesselon");
        }
        EXPECT_EQ(AfxGetApp(), &outer);
        // The default profile is memory only.
        EXPECT_TRUE(outer.WriteProfileString("S", "K", "v"));
        EXPECT_EQ(outer.GetProfileString("S", "K"), "v");
    }
    EXPECT_EQ(AfxGetApp(), pDefault);
}
