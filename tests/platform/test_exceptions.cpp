// Exceptions: messages per cause, and ReportError through the message box.
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/afx.h"

// Each cause maps to its own sentence with the file name put in, so the cases cover every named
// cause, a null name and a cause number that has no entry.
TEST(FileExceptionText, MessagePerCauseWithFileName)
{
    struct Case {
        int cause;
        const char* name;
        const char* text;
    };
    // Cause 99 is not a named cause, so it gets the unknown-error sentence but still names the
    // file; a null name is read as "an unnamed file".
    const Case cases[] = {
        {CFileException::fileNotFound, "a.fas", "a.fas was not found."},
        {CFileException::accessDenied, "/x/b", "Access to /x/b was denied."},
        {CFileException::badPath, "c", "c contains an invalid path."},
        {CFileException::diskFull, "d", "Disk full while accessing d."},
        {CFileException::endOfFile, "e", "An attempt was made to access e past its end."},
        {CFileException::genericException, nullptr, "An unknown error occurred while accessing an unnamed file."},
        {99, "f", "An unknown error occurred while accessing f."},
    };
    // The OS error is passed as 0 because the text depends only on cause and name; streaming
    // c.cause labels any failing case.
    for (const Case& c : cases)
        EXPECT_EQ(CFileException(c.cause, 0, c.name).GetErrorText(), c.text) << c.cause;

    // A short buffer takes what fits and stays terminated.
    char buf[6];
    // The full text is "abc was not found.", but a 6-byte buffer holds only its first five
    // characters plus the terminator, giving "abc w"; the call still reports TRUE.
    EXPECT_TRUE(CFileException(CFileException::fileNotFound, ENOENT, "abc").GetErrorMessage(buf, sizeof buf));
    EXPECT_STREQ(buf, "abc w");
    // A user exception has no text: the call returns FALSE but still writes an empty string,
    // overwriting the "abc w" left from above.
    EXPECT_FALSE(CUserException().GetErrorMessage(buf, sizeof buf));
    EXPECT_STREQ(buf, "");
}

// Each errno value picks a cause; EINTR has no cause of its own and falls to genericException.
TEST(FileExceptionText, ErrnoMapsToCause)
{
    const std::pair<int, int> cases[] = {
        {ENOENT, CFileException::fileNotFound}, {EACCES, CFileException::accessDenied},
        {ENOTDIR, CFileException::badPath},     {EMFILE, CFileException::tooManyOpenFiles},
        {ENOSPC, CFileException::diskFull},     {EIO, CFileException::hardIO},
        {EINTR, CFileException::genericException},
    };
    for (auto [err, cause] : cases)
        EXPECT_EQ(CFileException::ErrnoToException(err), cause) << err;
}

TEST(ExceptionReport, ReportErrorShowsTheMessageBox)
{
    // The headless backend records each message box instead of showing it, and the scoped object
    // installs it only for this test.
    HeadlessBackend ui;
    ScopedBackend use(ui);
    // The application name becomes the caption of every box that ReportError raises.
    CWinApp app("Tesselon");
    try {
        AfxThrowFileException(CFileException::fileNotFound, ENOENT, "in.gb");
    } catch (CFileException& e) {
        // With no icon argument, the box text is exactly the exception's GetErrorText output.
        e.ReportError();
        e.Delete();
    }
    try {
        AfxThrowUserException();
    } catch (CException& e) {
        // AfxThrowUserException throws a CUserException, caught here through its CException base.
        EXPECT_NE(dynamic_cast<CUserException*>(&e), nullptr);
        // A user exception has no message, so the box shows the fallback text with the icon given
        // here.
        e.ReportError(MB_ICONSTOP);
    }
    ASSERT_EQ(ui.MessageBoxes().size(), 2u);
    EXPECT_EQ(ui.MessageBoxes()[0].strText, "in.gb was not found.");
    EXPECT_EQ(ui.MessageBoxes()[0].strCaption, "Tesselon");
    EXPECT_EQ(ui.MessageBoxes()[1].strText, "No error message is available.");
    EXPECT_EQ(ui.MessageBoxes()[1].Icon(), static_cast<UINT>(MB_ICONSTOP));
}
