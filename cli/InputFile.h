#pragma once
// Opening an input file the way the library does it (CSeqio::Open for
// reading: extension check, line-end detection, recognition), with one-line
// errors naming the file instead of message boxes.

#include "conversion/Seqio.h"

#include <string>

// Opens `path` for reading in `seqio`. Returns 0 when a handler for a
// readable format is ready; otherwise prints one line naming the file on
// standard error and returns the exit code: 3 when the file is missing,
// unreadable, refused or not recognised, 4 when its format cannot be read.
// With bNeedReader false, a recognised format counts as success even when the
// library has no reader for it.
int OpenForReading(CSeqio& seqio, const std::string& path, bool bNeedReader = true);

// Deletes the CSequence records of `array` and empties it.
void DeleteRecords(CPtrArray& array);
