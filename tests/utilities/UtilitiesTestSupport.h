/*
 * Provides per-test fixtures for the utilities tests. TempFolder makes a folder under /tmp and
 * removes it with everything in it when it goes out of scope. ScopedEnv records the old value of
 * each variable before changing it and puts the values back when it is destroyed. HvuUiTest gives
 * each test its own application object and headless back end, and an empty global resource chain.
 * The chain's earlier state is swapped out before the application exists and swapped back in the
 * destructor body, before any member is destroyed.
 */
#pragma once
// Helpers for the utilities tests: a fresh headless back end, an empty
// resource chain and a memory profile per test; temporary folders; scoped
// environment variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/afx.h"

class TempFolder {
public:
    TempFolder()
    {
        char tmpl[] = "/tmp/hvutestXXXXXX";
        const char* made = mkdtemp(tmpl);
        // When mkdtemp fails the path is empty; the destructor passes an error code to remove_all,
        // so cleanup does not throw either way.
        m_path = made ? made : "";
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string path = m_path + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << text;
        return path;
    }

private:
    std::string m_path;
};

// Sets (or, with a null value, removes) environment variables; restores them.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv()
    {
        // Restoring newest first means a variable Set twice ends with the value it had before the
        // first Set.
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class HvuUiTest : public ::testing::Test {
protected:
    HvuUiTest() { m_app.SetBackend(&m_ui); }
    ~HvuUiTest() override { CResourceChain::Get().Swap(m_saved); }

    // Swaps an empty state into the global chain while the fixture is being built and keeps the
    // previous state, so each test starts with no resources.
    CResourceChain::State m_saved = [] {
        CResourceChain::State s;
        CResourceChain::Get().Swap(s);
        return s;
    }();
    CWinApp m_app{"HvuTest"};
    HeadlessBackend m_ui;
    ScopedBackend m_use{m_ui};
};
