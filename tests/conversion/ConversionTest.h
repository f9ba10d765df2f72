#pragma once
// Shared fixture of the conversion core tests: a headless user interface that
// records message boxes, the library's resources, and a scratch folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/afx.h"

class ConversionTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the bytes to a new file in the scratch folder; returns its path.
    std::string WriteFile(const std::string& strName, const std::string& strBytes);
    static std::string ReadBytes(const std::string& strPath);

    // The one message box expected so far: its caption and text.
    void ExpectOneBox(const char* lpszCaption, const char* lpszText, UINT nIcon = MB_ICONSTOP);

    HeadlessBackend m_ui;
    ScopedBackend m_use{m_ui};
    std::filesystem::path m_dir;
};

// Runs a statement that must end in CUserException.
#define EXPECT_USER_EXCEPTION(stmt)                       \
    do                                                    \
    {                                                     \
        bool bThrown_ = false;                            \
        try                                               \
        {                                                 \
            stmt;                                         \
        }                                                 \
        catch (CUserException&)                           \
        {                                                 \
            bThrown_ = true;                              \
        }                                                 \
        EXPECT_TRUE(bThrown_) << "no CUserException from " #stmt; \
    } while (0)
