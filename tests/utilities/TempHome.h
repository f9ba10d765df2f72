#pragma once
// A temporary home folder for the shortcut and user-folder tests: HOME
// points at it and the XDG variables are cleared for the test's lifetime,
// so nothing ever reaches the real home folder. Everything is put back and
// the folder removed afterwards.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

class TempHome
{
public:
    TempHome()
    {
        for (const char* name : kVariables)
        {
            const char* p = std::getenv(name);
            m_saved.emplace_back(name, p ? std::optional<std::string>(p) : std::nullopt);
            unsetenv(name);
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "hvu_home_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_root = pattern;
        setenv("HOME", m_root.c_str(), 1);
    }
    ~TempHome()
    {
        std::error_code ec;
        // Make read-only folders left by a test removable again.
        for (auto it = std::filesystem::recursive_directory_iterator(m_root, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_root, ec);
        for (const auto& [name, value] : m_saved)
        {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& Path() const { return m_root; }
    std::string operator/(const std::string& rel) const { return m_root + "/" + rel; }

    // Writes text to a file below the home folder, making its folders.
    void Write(const std::string& rel, const std::string& text) const
    {
        const std::filesystem::path p = m_root + "/" + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    std::string m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// Standard output of a fixed command line (no shell text from outside),
// and whether the program is installed.
inline bool HaveProgram(const char* name)
{
    const std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

inline std::string RunAndRead(const std::string& cmd)
{
    std::string out;
    if (FILE* fp = popen(cmd.c_str(), "r"))
    {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, fp)) > 0)
            out.append(buf, n);
        pclose(fp);
    }
    return out;
}

// A shell word in single quotes, for paths made by the tests themselves.
inline std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (const char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
