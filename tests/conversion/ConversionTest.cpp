/*
 * Implements the conversion test fixture. Each test gets its own scratch folder, made by mkdtemp
 * under the system temp directory and removed with everything in it afterwards. Files are written
 * and read back as raw bytes, and ExpectOneBox checks that the headless back end recorded exactly
 * one OK box.
 */
#include "ConversionTest.h"

#include <unistd.h>

#include "conversion/Seqio.h"

namespace
{
// The library's strings are registered once for the whole test program, as a
// host does at start-up.
class ResourcesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitTesselonDll(); }
};
// The static variable exists so the registration runs at start-up, before any test.
const auto* const s_resources = ::testing::AddGlobalTestEnvironment(new ResourcesEnvironment);
} // namespace

void ConversionTest::SetUp()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "tesselon-conv-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, hence the string's writable data.
    ASSERT_NE(mkdtemp(strTemplate.data()), nullptr);
    m_dir = strTemplate;
}

void ConversionTest::TearDown()
{
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

std::string ConversionTest::WriteFile(const std::string& strName, const std::string& strBytes)
{
    const std::filesystem::path path = m_dir / strName;
    std::ofstream out(path, std::ios::binary);
    out.write(strBytes.data(), static_cast<std::streamsize>(strBytes.size()));
    return path.string();
}

std::string ConversionTest::ReadBytes(const std::string& strPath)
{
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ConversionTest::ExpectOneBox(const char* lpszCaption, const char* lpszText, UINT nIcon)
{
    ASSERT_EQ(m_ui.MessageBoxes().size(), 1u);
    const auto& box = m_ui.MessageBoxes()[0];
    EXPECT_EQ(box.strCaption, lpszCaption);
    EXPECT_EQ(box.strText, lpszText);
    EXPECT_EQ(box.Icon(), nIcon);
    EXPECT_EQ(box.Buttons(), static_cast<UINT>(MB_OK));
}
