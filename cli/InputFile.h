#pragma once
// Opening an input file the way the library does it (CSeqio::Open for
// reading: extension check, line-end detection, recognition), with one-line
// errors naming the file instead of message boxes.
//
// "-" reads standard input. gzip and BGZF input (told by its first two
// bytes, not by its name) is decompressed through zlib. Either way the
// library reads a copy in a private folder under $TMPDIR, named after the
// input ("stdin" for standard input, the name without ".gz" for a
// compressed file); the copy goes with the InputFile.

#include "cli/TempFiles.h"
#include "conversion/Seqio.h"

#include <string>

class InputFile
{
public:
    // Opens `arg` in `seqio`, which must not outlive this object. With
    // nFormat >= 0 the file is read as that format, without recognition.
    // Returns 0 when a handler for a readable format is ready; otherwise
    // prints one line naming the file on standard error and returns the
    // exit code: 3 when the file is missing, unreadable, refused or not
    // recognised, 4 when its format cannot be read. With bNeedReader false,
    // a recognised format counts as success even when the library has no
    // reader for it.
    int Open(CSeqio& seqio, const std::string& arg, bool bNeedReader = true, int nFormat = -1);

    // The file the library reads: `arg` itself, or the private copy.
    const std::string& Path() const { return m_path; }
    // The input's name without folder and without ".gz" ("stdin" for "-").
    const std::string& BaseName() const { return m_base; }

private:
    int Spool(const std::string& arg, bool bStdin);

    PrivateFolder m_copy;
    std::string m_path;
    std::string m_base;
};

// Deletes the CSequence records of `array` and empties it.
void DeleteRecords(CPtrArray& array);
