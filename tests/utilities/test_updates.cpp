// Update information and downloads against an in-process HTTP server on the
// loopback interface, with the headless back end recording what the user
// would see.
#include "utilities/HVProgressWnd.h"
#include "utilities/HVUpdates.h"
#include "utilities/HVWebWorld.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// Records the progress window's captions, texts and bar positions as they
// change.
class RecordingBackend : public HeadlessBackend
{
public:
    // Called for each change the back end reports, and sorts the window by kind. The progress
    // window itself gives a caption, its text child a text and its bar a position. A bar move
    // while the main window is disabled marks the transfer as modal.
    void WindowChanged(CWnd& wnd) override
    {
        CString text;
        if (dynamic_cast<HVProgressWnd*>(&wnd) != nullptr)
        {
            wnd.GetWindowText(text);
            Add(captions, std::string(text));
        }
        else if (wnd.GetParent() != nullptr && dynamic_cast<HVProgressWnd*>(wnd.GetParent()) != nullptr)
        {
            if (wnd.GetDlgCtrlID() == HVPROGRESS_IDC_TEXT)
            {
                wnd.GetWindowText(text);
                Add(texts, std::string(text));
            }
            else if (auto* pBar = dynamic_cast<CProgressCtrl*>(&wnd))
            {
                Add(positions, pBar->GetPos());
                // lastPos is written here on the test thread and polled by the /stall handler on
                // the server thread, hence the atomic.
                lastPos = pBar->GetPos();
                CWnd* pMain = AfxGetApp()->m_pMainWnd;
                if (pMain != nullptr && !pMain->IsWindowEnabled())
                    mainDisabledWhileMoving = true;
            }
        }
    }

    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::vector<int> positions;
    std::atomic<int> lastPos{0};  // read by the server thread
    // Set once and never cleared, so it reports whether any bar move happened while the main
    // window was disabled.
    bool mainDisabledWhileMoving = false;

private:
    // Appends only when the value differs from the last one, so each vector lists changes: updates
    // 0, 0, 10 are recorded as {0, 10}.
    template <class T>
    static void Add(std::vector<T>& v, const T& value)
    {
        if (v.empty() || v.back() != value)
            v.push_back(value);
    }
};

// Fills n bytes with letters from a position-based formula, so a piece out of place or missing
// makes the file differ. For example, i = 0 gives 'a', i = 1 gives 'h', and i = 13 gives (91 + 1)
// % 26 = 14, which is 'o'.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
    return s;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream truncates the file and closes at the end of the statement, so the content
// is on disk before the next line reads it.
void WriteAll(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// CR LF line ends and the blanks in "Build = 57" put the reader's trimming rules to work; the
// integer query still reads 57.
const char* const kUpdateFile = "[Versions]\r\nProgram=2.10\r\nBuild = 57\r\n[Files]\r\nSetup=setup.exe\r\n";
// 10240 bytes is ten pieces of 1024, which the download shows as 10 kb in ten 10% steps.
const std::string kFile10k = Pattern(10240);

// stop() before the listening thread has started would leave it in accept().
void WaitUntilRunning(const httplib::Server& server)
{
    // Callers reach this only after bind_to_any_port has returned a port, so the server thread is
    // about to listen.
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A loopback server in its own thread, and a scratch folder.
class UpdateServerTest : public ::testing::Test
{
protected:
    // Keeps a proxy set in the environment from taking the loopback requests. It is set once for
    // the whole suite and overwrites any earlier value.
    static void SetUpTestSuite() { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // use binds ui, which is declared before it and so is already built.
    UpdateServerTest() : use(ui) {}

    void SetUp() override
    {
        // The name joins the process id and the test name, so concurrent runs and separate tests
        // never share a folder. Any leftover is removed before the folder is made again.
        dir = fs::temp_directory_path() / ("hvu-updates-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);

        // The handler runs on the server thread, so the header lists are filled under the mutex
        // that the test later takes to read them.
        server.Get("/download/updates.dat", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                agents.push_back(req.get_header_value("User-Agent"));
                cacheControls.push_back(req.get_header_value("Cache-Control"));
            }
            res.set_content(kUpdateFile, "text/plain");
        });
        server.Get("/file10k", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kFile10k, "application/octet-stream");
        });
        server.Get("/nolength", [](const httplib::Request&, httplib::Response& res) {
            // A chunked response carries no Content-Length. The first call sends the whole file
            // and the second ends the stream, so the client gets data but cannot learn the size.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset == 0)
                    sink.write(kFile10k.data(), kFile10k.size());
                else
                    sink.done();
                return true;
            });
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Announces 10240 bytes, sends 5000 and hangs up.
        server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(10240, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // Returning false on the second call ends the response
                                         // after 5000 of the 10240 announced bytes.
                                         if (offset > 0)
                                             return false;
                                         sink.write(kFile10k.data(), 5000);
                                         return true;
                                     });
        });
        // Sends three pieces and stalls until the test lets it go; with
        // ?escape, waits until the client has shown the three pieces and
        // asks the user interface for Escape while it waits for more.
        server.Get("/stall", [this](const httplib::Request& req, httplib::Response& res) {
            const bool bEscape = req.has_param("escape");
            res.set_content_provider(10240, "application/octet-stream",
                                     [this, bEscape](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The second call waits for release, for at most 30 s,
                                         // then returns false to end the response without sending
                                         // the rest.
                                         if (offset > 0)
                                         {
                                             const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                                             while (!release.load() && std::chrono::steady_clock::now() < until)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                             return false;
                                         }
                                         // 3072 bytes is three pieces of 1024, or 30% of 10240.
                                         // That is why the client is taken to have shown them once
                                         // lastPos reaches 30.
                                         sink.write(kFile10k.data(), 3072);
                                         if (bEscape)
                                         {
                                             const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                                             // Bounded to 10 s so the handler goes on even if the
                                             // bar never reaches 30.
                                             while (ui.lastPos.load() < 30 && std::chrono::steady_clock::now() < until)
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                             // The pause gives the client time to go back to
                                             // waiting for more data before the escape request
                                             // arrives.
                                             std::this_thread::sleep_for(std::chrono::milliseconds(200));
                                             ui.RequestEscape();
                                         }
                                         return true;
                                     });
        });
        // Each /redirect/n sends the client to /redirect/n-1, and /redirect/1 sends it to
        // /file10k. So /redirect/5 takes five redirects and /redirect/6 takes six.
        server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int n = std::atoi(req.matches[1].str().c_str());
            res.set_redirect(n > 1 ? "/redirect/" + std::to_string(n - 1) : "/file10k");
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            // A redirect to a non-HTTP scheme, which the failure table expects to end as "Could
            // not open URL".
            res.set_redirect("file:///etc/passwd");
        });
        server.Get("/page-with-nul", [](const httplib::Request&, httplib::Response& res) {
            // The 14 bytes are the 8 of "[A]\nB=1\n", a zero byte, the 4 of "tail" and the
            // literal's closing zero, so the body holds data past its first zero byte.
            res.set_content(std::string("[A]\nB=1\n\0tail", 14), "text/plain");
        });
        server.Get("/short-page", [](const httplib::Request&, httplib::Response& res) {
            // Announces 100 bytes but sends 8 before ending the response, so the page is cut
            // short.
            res.set_content_provider(100, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset > 0)
                    return false;
                sink.write("[A]\nB=1\n", 8);
                return true;
            });
        });
        server.Get("/huge-page", [](const httplib::Request&, httplib::Response& res) {
            // 2 * 1024 * 1024 + 1 = 2097153 bytes, sent in writes of at most 65536. The pages test
            // expects reading it to fail.
            res.set_content_provider(2 * 1024 * 1024 + 1, "text/plain",
                                     [](size_t, size_t length, httplib::DataSink& sink) {
                                         const std::string zeros(std::min<size_t>(length, 65536), 'x');
                                         return sink.write(zeros.data(), zeros.size());
                                     });
        });

        // Binding before listening gives the port at once, chosen by the system on the loopback
        // address.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        WaitUntilRunning(server);
    }

    void TearDown() override
    {
        // release is set before stop so a handler held in the /stall wait returns at once. stop
        // and join then need not wait out its 30 s.
        release = true;
        server.stop();
        if (thread.joinable())
            thread.join();
        std::error_code ec;
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }

    CString Url(const std::string& path) const
    {
        return CString(("http://127.0.0.1:" + std::to_string(port) + path).c_str());
    }

    // The names in the scratch folder (a partial download would show here).
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        // Sorted so comparisons do not depend on directory order.
        std::sort(names.begin(), names.end());
        return names;
    }

    CWinApp app{"UpdateTest"};
    RecordingBackend ui;
    ScopedBackend use;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Set by a test or by TearDown to end the /stall wait, and read on the server thread.
    std::atomic<bool> release{false};
    fs::path dir;
    // Guards agents and cacheControls, which the updates.dat handler and the test share.
    std::mutex mutex;
    std::vector<std::string> agents;
    std::vector<std::string> cacheControls;
};

// Several queries on one object cause a single request, which carries a fixed User-Agent and
// "Cache-Control: no-cache". A key not in its section reads as -1 through the integer query.
TEST_F(UpdateServerTest, FetchesTheUpdateFileOnceAndAnswersQueries)
{
    HVUpdates updates(Url("/download/updates.dat"));
    CString value;
    ASSERT_EQ(updates.GetUpdateProfileString("Versions", "Program", value), 1);
    EXPECT_STREQ(value, "2.10");
    EXPECT_FLOAT_EQ(updates.GetUpdateProfileFloat("Versions", "Program"), 2.1f);
    EXPECT_EQ(updates.GetUpdateProfileInt("Versions", "Build"), 57);
    ASSERT_EQ(updates.GetUpdateProfileString("Files", "Setup", value), 1);
    EXPECT_STREQ(value, "setup.exe");
    EXPECT_EQ(updates.GetUpdateProfileInt("Files", "Program"), -1);

    // Taken because the handler writes these vectors on the server thread.
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(agents, std::vector<std::string>{"Halvorsk Utilities"});  // fetched once
    EXPECT_EQ(cacheControls, std::vector<std::string>{"no-cache"});
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The download replaces an existing file, leaves no other file in the folder, and keeps the main
// window disabled only while it runs. Each 1024-byte piece moves the bar by 10, so positions run
// from 0 to 100 in steps of 10. The text list holds the empty text from creation followed by one
// text per piece.
TEST_F(UpdateServerTest, DownloadShowsEachPieceAndEndsComplete)
{
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, "Main", "Main", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr));
    app.m_pMainWnd = &mainWnd;
    const fs::path target = dir / "setup.bin";
    WriteAll(target, "an older file");

    HVWebWorld web;
    CString url = Url("/file10k"), local(target.c_str());
    ASSERT_EQ(web.DownloadWebFile(nullptr, url, local), 1);
    EXPECT_STREQ(web.GetErrorMessage(), "Download complete!");
    EXPECT_EQ(ReadAll(target), kFile10k);
    EXPECT_EQ(Files(), std::vector<std::string>{"setup.bin"});
    EXPECT_TRUE(ui.mainDisabledWhileMoving);  // modal while downloading
    EXPECT_TRUE(mainWnd.IsWindowEnabled());   // and only then
    app.m_pMainWnd = nullptr;

    EXPECT_EQ(ui.positions, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    ASSERT_EQ(ui.texts.size(), 11u);
    EXPECT_EQ(ui.texts.front(), "");  // as created
    ui.texts.erase(ui.texts.begin());
    EXPECT_EQ(ui.texts.front(), "Downloading update. File size: 10.0 kb.\n1 kb downloaded.");
    EXPECT_EQ(ui.texts.back(), "Downloading update. File size: 10.0 kb.\n10 kb downloaded.");
    ASSERT_GE(ui.captions.size(), 3u);
    // The first caption is the title member from creation; the percentage captions use
    // "Downloading".
    EXPECT_EQ(ui.captions.front(), "Progress");
    EXPECT_EQ(ui.captions[1], "Downloading [10%]");
    EXPECT_EQ(ui.captions.back(), "Downloading [100%]");
}

// Each failing URL leaves the earlier file as it was and adds no file. Only the truncated
// transfer, which announces its size and sends data before failing, puts any text in the window.
TEST_F(UpdateServerTest, FailedDownloadsKeepTheOldFileAndLeaveNoPart)
{
    struct Case
    {
        std::string url;  // path on the server, or a whole URL
        const char* message;
        bool windowShown;
    };
    const std::vector<Case> cases = {
        {"/nolength", "Could not get file size", false},
        {"/missing", "Could not open URL", false},
        {"/truncated", "File read failed.", true},
        {"/to-file", "Could not open URL", false},
        {"/redirect/6", "Could not open URL", false},  // one redirect too many
        {"file:///etc/passwd", "Could not open URL", false},
        {"ftp://127.0.0.1/file", "Could not open URL", false},
    };
    const fs::path target = dir / "keep.bin";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.url);
        WriteAll(target, "the earlier file");
        ui.texts.clear();
        HVWebWorld web;
        // A value starting with '/' is a path on the local server; anything else is used as the
        // whole URL.
        CString url = c.url[0] == '/' ? Url(c.url) : CString(c.url.c_str()), local(target.c_str());
        EXPECT_EQ(web.DownloadWebFile(nullptr, url, local), 0);
        EXPECT_STREQ(web.GetErrorMessage(), c.message);
        EXPECT_EQ(ReadAll(target), "the earlier file");
        EXPECT_EQ(Files(), std::vector<std::string>{"keep.bin"});
        EXPECT_EQ(!ui.texts.empty(), c.windowShown);
    }
}

TEST_F(UpdateServerTest, RedirectsUpToFiveAreFollowed)
{
    const fs::path target = dir / "moved.bin";
    HVWebWorld web;
    CString url = Url("/redirect/5"), local(target.c_str());
    ASSERT_EQ(web.DownloadWebFile(nullptr, url, local), 1);
    EXPECT_EQ(ReadAll(target), kFile10k);
}

// HVUpdates::DownloadFile also returns 0 when cancelled and keeps the earlier file. The last text
// shows the 3 kb that arrived before the escape request.
TEST_F(UpdateServerTest, EscapeWhileTheServerStallsCancelsTheDownload)
{
    const fs::path target = dir / "setup.bin";
    WriteAll(target, "the earlier file");
    HVUpdates updates(Url("/download/updates.dat"));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(updates.DownloadFile(nullptr, Url("/stall?escape"), CString(target.c_str())), 0);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Lets the stalled handler end now rather than at TearDown.
    release = true;

    // The window was pumped while no data came: Escape ended the wait long
    // before the server (30 s) or the stall time-out would have.
    EXPECT_LT(elapsed, std::chrono::seconds(20));
    ASSERT_FALSE(ui.texts.empty());
    EXPECT_EQ(ui.texts.back(), "Downloading update. File size: 10.0 kb.\n3 kb downloaded.");
    EXPECT_EQ(ReadAll(target), "the earlier file");
    EXPECT_EQ(Files(), std::vector<std::string>{"setup.bin"});
}

// The target did not exist, so the cancelled download leaves the folder empty. ReportError then
// shows the stored message in one box with only an OK button and no icon.
TEST_F(UpdateServerTest, CancelledDownloadReportsItself)
{
    HVWebWorld web;
    CString url = Url("/stall?escape"), local((dir / "new.bin").c_str());
    EXPECT_EQ(web.DownloadWebFile(nullptr, url, local), 0);
    release = true;
    EXPECT_STREQ(web.GetErrorMessage(), "Download cancelled");
    EXPECT_TRUE(Files().empty());

    web.ReportError();
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_STREQ(ui.MessageBoxes()[0].strText, "Download cancelled");
    EXPECT_EQ(ui.MessageBoxes()[0].Buttons(), UINT{MB_OK});
    EXPECT_EQ(ui.MessageBoxes()[0].Icon(), 0u);
}

TEST_F(UpdateServerTest, AStalledTransferFails)
{
    const fs::path target = dir / "setup.bin";
    WriteAll(target, "the earlier file");
    HVWebWorld web;
    // With these time-outs a transfer that stops sending fails on its own, with no escape request,
    // and the earlier file stays.
    web.SetTimeouts(5, 1);
    CString url = Url("/stall"), local(target.c_str());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(web.DownloadWebFile(nullptr, url, local), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));  // the server holds out for 30
    release = true;
    EXPECT_STREQ(web.GetErrorMessage(), "File read failed.");
    EXPECT_EQ(ReadAll(target), "the earlier file");
    EXPECT_EQ(Files(), std::vector<std::string>{"setup.bin"});
}

// A page read that succeeds replaces the page, and any failure returns 0. A body cut short or too
// large sets "File read failed.", while a 404 or a response without a length leaves the message as
// it was.
TEST_F(UpdateServerTest, PagesAreReadWholeOrNotAtAll)
{
    struct Case
    {
        const char* path;
        int result;
        const char* page;     // after the call
        const char* message;  // the object's error message after the call
    };
    const Case cases[] = {
        {"/download/updates.dat", 1, kUpdateFile, "before"},
        {"/page-with-nul", 1, "[A]\nB=1\n", "before"},  // the page ends at its first zero byte
        {"/short-page", 0, "before", "File read failed."},
        {"/huge-page", 0, "before", "File read failed."},
        {"/missing", 0, "before", "before"},
        {"/nolength", 0, "before", "before"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        HVWebWorld web;
        web.SetErrorMessage("before");
        CString page = "left over";
        EXPECT_EQ(web.GetWebPage(page, Url(c.path)), c.result);
        EXPECT_STREQ(page, c.page);
        EXPECT_STREQ(web.GetErrorMessage(), c.message);
    }
}

// The original is deleted before either copy is used, and both copies still read the page.
// Assignment also carries the error message over.
TEST_F(UpdateServerTest, CopiesHaveSessionsOfTheirOwn)
{
    auto* pFirst = new HVWebWorld;
    pFirst->SetErrorMessage("first");
    HVWebWorld copy(*pFirst);
    HVWebWorld assigned;
    assigned = copy;
    delete pFirst;  // the copies' sessions outlive the original's
    CString page;
    EXPECT_EQ(copy.GetWebPage(page, Url("/download/updates.dat")), 1);
    EXPECT_EQ(assigned.GetWebPage(page, Url("/download/updates.dat")), 1);
    EXPECT_STREQ(assigned.GetErrorMessage(), "first");
}

// A local path inside a folder that does not exist makes DownloadWebFile throw CFileException
// rather than return 0, and nothing is created in the scratch folder.
TEST_F(UpdateServerTest, ALocalFileThatCannotBeCreatedThrows)
{
    HVWebWorld web;
    CString url = Url("/file10k"), local((dir / "no-such-folder" / "f.bin").c_str());
    EXPECT_THROW(web.DownloadWebFile(nullptr, url, local), CFileException);
    EXPECT_EQ(Files(), std::vector<std::string>{});
}

// A port nothing listens on.
int ClosedPort()
{
    // Binding to port 0 lets the system pick a free loopback port. getsockname reads that port
    // back, and closing the socket leaves it with no listener.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Each of the three queries tries the fetch again and shows its own box, so three failures give
// three boxes. The value passed in stays as it was, and the numeric queries give -1.
TEST_F(UpdateServerTest, AnUnreachableServerIsToldOncePerQuery)
{
    HVUpdates updates(CString(("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/download/updates.dat").c_str()));
    CString value = "untouched";
    EXPECT_EQ(updates.GetUpdateProfileString("Versions", "Program", value), 0);
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(updates.GetUpdateProfileInt("Versions", "Build"), -1);
    EXPECT_EQ(updates.GetUpdateProfileFloat("Versions", "Program"), -1.0f);
    ASSERT_EQ(ui.MessageBoxes().size(), 3u);
    for (const auto& box : ui.MessageBoxes())
    {
        EXPECT_STREQ(box.strText, "Cannot download update information");
        EXPECT_EQ(box.Buttons(), UINT{MB_OK});
        EXPECT_EQ(box.Icon(), 0u);
    }
}

// A TLS server whose certificate nobody vouches for.
class SelfSignedServer
{
public:
    SelfSignedServer()
    {
        m_pKey = EVP_EC_gen("P-256");
        m_pCert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(m_pCert), 1);
        X509_gmtime_adj(X509_getm_notBefore(m_pCert), 0);
        X509_gmtime_adj(X509_getm_notAfter(m_pCert), 3600);
        X509_set_pubkey(m_pCert, m_pKey);
        X509_NAME* pName = X509_get_subject_name(m_pCert);
        X509_NAME_add_entry_by_txt(pName, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(m_pCert, pName);
        X509_sign(m_pCert, m_pKey, EVP_sha256());
        m_pServer = std::make_unique<httplib::SSLServer>(m_pCert, m_pKey);
        m_pServer->Get("/download/updates.dat", [this](const httplib::Request&, httplib::Response& res) {
            // Counts requests that reach the handler; a count of 0 shows the connection was
            // refused before any request was served.
            ++m_nServed;
            res.set_content(kUpdateFile, "text/plain");
        });
        m_nPort = m_pServer->bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_pServer->listen_after_bind(); });
        // The wait is skipped when no port was bound; IsValid then reports the failure to the
        // test.
        if (m_nPort > 0)
            WaitUntilRunning(*m_pServer);
    }
    // The server is stopped and its thread joined before the certificate and key it was built from
    // are freed.
    ~SelfSignedServer()
    {
        m_pServer->stop();
        m_thread.join();
        X509_free(m_pCert);
        EVP_PKEY_free(m_pKey);
    }
    bool IsValid() const { return m_pServer->is_valid() && m_nPort > 0; }
    int Port() const { return m_nPort; }
    int Served() const { return m_nServed.load(); }

private:
    EVP_PKEY* m_pKey = nullptr;
    X509* m_pCert = nullptr;
    std::unique_ptr<httplib::SSLServer> m_pServer;
    std::thread m_thread;
    int m_nPort = 0;
    std::atomic<int> m_nServed{0};
};

// Both the page read and the download fail against the self-signed server, the handler is never
// reached, and no file is created.
TEST_F(UpdateServerTest, UntrustedCertificatesAreRefused)
{
    SelfSignedServer tls;
    ASSERT_TRUE(tls.IsValid());
    const CString url(("https://127.0.0.1:" + std::to_string(tls.Port()) + "/download/updates.dat").c_str());

    HVWebWorld web;
    CString page;
    EXPECT_EQ(web.GetWebPage(page, url), 0);
    CString download = url, local((dir / "f.bin").c_str());
    EXPECT_EQ(web.DownloadWebFile(nullptr, download, local), 0);
    EXPECT_STREQ(web.GetErrorMessage(), "Could not open URL");
    EXPECT_EQ(tls.Served(), 0);
    EXPECT_TRUE(Files().empty());
}

// The update file's reading rules, without a server.
class TextUpdates : public HVUpdates
{
public:
    // Presetting the update text keeps the queries from fetching. ReadingRules ends by checking
    // that no message box appeared, which an unreachable URL would otherwise cause.
    explicit TextUpdates(const char* lpszText) : HVUpdates("http://127.0.0.1:9/never") { m_strUpdateText = lpszText; }
};

TEST(UpdateFile, ReadingRules)
{
    struct Case
    {
        const char* text;
        const char* section;
        const char* key;
        const char* value;  // null: not found
        int asInt;
        float asFloat;
    };
    // The key matches as a prefix of the line's name. The text after "=" loses its CR and trailing
    // blanks but keeps leading ones, and numbers are read from its start. So "C:\x = y" gives 0 as
    // an integer and, since a float of 0 counts as not found, -1.0 as a float. 99999999999
    // saturates to INT_MAX, and "-12.5e1x" gives -12 and -125.
    const Case cases[] = {
        {"[Main]\nVersion=2.10\n", "Main", "Version", "2.10", 2, 2.1f},
        {"[Main]\nVersion=2.10\n", "Main", "Ver", "2.10", 2, 2.1f},  // the key is a prefix
        {"[Main]\nCount = 7\r\n", "Main", "Count", " 7", 7, 7.0f},   // CR and trailing blanks go, leading stay
        {"[Main]\nLevel==3\n", "Main", "Level", "3", 3, 3.0f},
        {"[Main]\nBuild=0\n", "Main", "Build", "0", 0, -1.0f},       // a float of 0 reads as not found
        {"[Main]\n[Other]\nVersion=2\n", "Main", "Version", nullptr, -1, -1.0f},
        {"[Main]\nVersion=2", "Main", "Version", nullptr, -1, -1.0f},  // no line feed after the last line
        {"[Main]\nFlag\nFlag=1\n", "Main", "Flag", nullptr, -1, -1.0f},  // a match without "=" ends the search
        {"[Main]\nA=1\n[Main]\nB=2\n", "Main", "B", nullptr, -1, -1.0f},  // only the first header counts
        {"Main\n[Main]\nA=1\n", "Main", "A", "1", 1, 1.0f},          // "Main" at the first character is no header
        {"[MainX]\nA=1\n", "Main", "A", "1", 1, 1.0f},               // nor is the header matched whole
        {"[Main]\r\nPath=C:\\x = y \t\r\n", "Main", "Path", "C:\\x = y", 0, -1.0f},
        {"[Main]\nBig=99999999999\n", "Main", "Big", "99999999999", INT_MAX, 1e11f},
        {"[Main]\nNeg=-12.5e1x\n", "Main", "Neg", "-12.5e1x", -12, -125.0f},
        {"[Main]\nA=1\n", "Other", "A", nullptr, -1, -1.0f},
    };
    // The application and back end are local here because this is a plain TEST with no fixture.
    CWinApp app("UpdateFileTest");
    HeadlessBackend ui;
    ScopedBackend use(ui);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" " << c.section << "/" << c.key);
        TextUpdates updates(c.text);
        CString value = "untouched";
        EXPECT_EQ(updates.GetUpdateProfileString(c.section, c.key, value), c.value ? 1 : 0);
        EXPECT_STREQ(value, c.value ? c.value : "untouched");
        EXPECT_EQ(updates.GetUpdateProfileInt(c.section, c.key), c.asInt);
        EXPECT_FLOAT_EQ(updates.GetUpdateProfileFloat(c.section, c.key), c.asFloat);
    }
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// GetUpdateProfileLine reads the line starting at the given index and returns the index after its
// line feed, or -1 when no line feed follows. "a\r\nb\n\nc" gives "a\r" then 3, "b" then 5, and ""
// then 6. From 6, "c" has no line feed, and starting at -1 or 100 also gives -1, all leaving the
// line untouched.
TEST(UpdateFile, LinesKeepTheirCarriageReturn)
{
    TextUpdates updates("a\r\nb\n\nc");
    CString line;
    const std::vector<std::pair<int, int>> steps = {{0, 3}, {3, 5}, {5, 6}, {6, -1}, {-1, -1}, {100, -1}};
    const std::vector<const char*> lines = {"a\r", "b", ""};
    for (size_t i = 0; i < steps.size(); ++i)
    {
        SCOPED_TRACE(steps[i].first);
        line = "untouched";
        EXPECT_EQ(updates.GetUpdateProfileLine(line, steps[i].first), steps[i].second);
        EXPECT_STREQ(line, i < lines.size() ? lines[i] : "untouched");
    }
}

// Tries locales whose decimal mark is a comma and skips the test if none is installed. The float
// query must still read "2.5" as 2.5.
TEST(UpdateFile, FloatsReadTheSameInAnyLocale)
{
    const char* const locales[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"};
    const char* pUsed = nullptr;
    for (const char* l : locales)
        if ((pUsed = std::setlocale(LC_ALL, l)) != nullptr)
            break;
    if (pUsed == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    TextUpdates updates("[Main]\nVersion=2.5\n");
    const float f = updates.GetUpdateProfileFloat("Main", "Version");
    // Restored before the check, so a failing expectation does not leave the comma locale set for
    // later tests.
    std::setlocale(LC_ALL, "C");
    EXPECT_FLOAT_EQ(f, 2.5f);
}

// The default constructor points at an HTTPS URL ending in /download/updates.dat, the same path
// the local server serves.
TEST(UpdateFile, TheDefaultUrlIsTheMakersUpdateFile)
{
    HVUpdates updates;
    const std::string url = static_cast<const char*>(updates.GetUpdateURL());
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_TRUE(url.ends_with("/download/updates.dat")) << url;
}

}  // namespace
