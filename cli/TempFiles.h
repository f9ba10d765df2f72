#pragma once
// Private temporary folders of the command and their removal on every way
// out of the run, signals included.
//
// A PrivateFolder is made with mkdtemp, holds at most one file and is removed
// with it when the object ends. While it exists its two paths are listed in
// a fixed table that a signal handler may walk (RemoveTempFilesNow), so
// Ctrl-C or SIGTERM leaves no `.tesselon-*` folder behind.

#include <string>

class PrivateFolder
{
public:
    PrivateFolder() = default;
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    // Makes `parent`/`prefix`XXXXXX and names its file `fileName`. Returns 0,
    // or the errno of mkdtemp.
    int Create(const std::string& parent, const std::string& prefix, const std::string& fileName);

    // The folder ($TMPDIR, else /tmp) for spooled data.
    static std::string TempRoot();

    const std::string& FilePath() const { return m_file; }
    bool IsCreated() const { return !m_dir.empty(); }

    // Removes the file and the folder now.
    void Remove();

private:
    std::string m_dir;
    std::string m_file;
    int m_nDirSlot = -1;
    int m_nFileSlot = -1;
};

// Removes every listed file and folder. Async-signal-safe: only unlink and
// rmdir on paths stored in advance.
void RemoveTempFilesNow() noexcept;
