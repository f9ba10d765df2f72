#pragma once
// Where `convert` writes, so that nothing it is given as output is lost.
//
// The writer always writes a file of the output's own name (writers put the
// name into what they write) in a private folder; Commit then puts it in
// place:
//  - a regular file, or a name that does not exist yet: the private folder
//    is beside the file, and the finished file is renamed over it, keeping
//    the permissions (and, where allowed, the owner) of the file it replaces;
//  - a symbolic link: the same for the file it points to, in that file's
//    folder; the link stays;
//  - a FIFO, a character device (/dev/null, a terminal), standard output
//    ("-", /dev/stdout) or another open descriptor (/dev/stderr,
//    /dev/fd/N): the private folder is under $TMPDIR and the finished file
//    is copied into the output, which is never replaced;
//  - anything else (a folder, a socket, a block device) is refused.
// Nothing is renamed over a file that is not a regular file: the target is
// looked at again just before the rename. A failed or cancelled write leaves
// the output as it was.

#include "cli/TempFiles.h"

#include <string>
#include <sys/types.h>

class OutputFile
{
public:
    // Looks at `arg` and makes the private folder. Returns 0, or an exit code
    // after a one-line message naming the output.
    int Prepare(const std::string& arg);

    // The file the writer creates.
    const std::string& WritePath() const { return m_folder.FilePath(); }
    // What the user named ("-" for standard output).
    const std::string& Name() const { return m_arg; }
    // The file written in place of the output: the target of a symbolic
    // link, the output itself otherwise (empty for standard output).
    const std::string& Target() const { return m_target; }

    // Puts the written file in place. Returns 0, or 1 after a message.
    int Commit();

    // Removes the written file and the private folder.
    void Discard() { m_folder.Remove(); }

private:
    enum class Kind
    {
        Replace,  // rename over a regular file, or create one
        Stream,   // copy into a FIFO or a character device
        Stdout,   // copy into an open descriptor (standard output, /dev/fd/N)
    };

    std::string m_arg;
    std::string m_target;
    Kind m_kind = Kind::Replace;
    int m_fd = -1;
    bool m_bExisted = false;
    mode_t m_mode = 0;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    PrivateFolder m_folder;
};
