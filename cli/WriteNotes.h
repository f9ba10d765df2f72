#pragma once
// What the stored settings did to the records on their way out, one note per
// kind, so that a conversion never changes data without saying so:
// gaps removed, trace-derived records trimmed, an alignment padded or
// truncated, columns removed, records renamed, records written without a
// sequence.
//
// The writers work on copies the command never sees, so the notes are worked
// out from the records read, the settings in force and the dialogs the
// write ran (which show which steps took place), with the same rules the
// export steps apply.

#include <string>
#include <vector>

class CSequence;

// The trimming settings of trace-derived records.
struct TrimSettings
{
    bool bLeft = false;
    int nLeftCutoff = 0;
    bool bRight = false;
    int nRightType = 0;  // 0 automatic, 1 fixed
    int nRightCutoff = 300;
    int nWindow = 20;
    int nCount = 2;
};

// `text` trimmed as the trimming step trims a trace-derived record.
std::string TrimTrace(std::string text, const TrimSettings& trim);

struct WriteFacts
{
    bool bDegapRan = false;  // the degap step asked (or applied its setting)
    bool bAlignRan = false;  // the alignment step asked (or applied its settings)
    bool bTrimRan = false;   // the trimming step ran for trace-derived records
    TrimSettings trim;
    int nDegapOpt = 0;       // 0 degap, 1 leave the gaps
    int nSizeOpt = 1;        // 0 truncate, 1 pad
    bool bRemEmpty = false;
    bool bRemGaps = false;
    bool bRemOthers = false;
    int nNameLimit = 0;      // longest name the format writes, 0: no limit
    bool bUniqueNames = false;  // the writer also makes names unique and blank-free
    std::string formatName;
};

// The notes for `records` as written (only the first when the format holds
// one record), without the "tesselon: " prefix.
std::vector<std::string> WriteNotes(const std::vector<const CSequence*>& records, const WriteFacts& facts);

// How a format's writer treats names: the longest name it writes (0: no
// limit), and whether it makes them unique and free of blanks.
struct NameRule
{
    int nLimit = 0;
    bool bUnique = false;
};
NameRule NameRuleOf(int nFormat);
