/*
 * Predicts what writing the records will change and returns one short note per kind of change.
 * WriteNotes replays degapping, trace trimming, alignment sizing and column removal in that order,
 * on copies of the texts when a step changes lengths, and counts the records or columns affected.
 * It then checks names against the format's limit, through UniqueNames when names must be unique,
 * and counts records left without a sequence. TrimTrace holds the trimming rule and NameRuleOf the
 * name limits per format code.
 */
#include "cli/WriteNotes.h"

#include "conversion/Sequence.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace
{

// A 256-entry membership table indexed by the unsigned byte, callable as a predicate for erase_if,
// any_of and all_of; the constructor stops at '\0', so NUL is never a member.
struct CharSet
{
    std::array<bool, 256> is{};
    explicit CharSet(const char* chars)
    {
        for (const char* p = chars; *p != '\0'; ++p)
            is[static_cast<unsigned char>(*p)] = true;
    }
    bool operator()(char c) const { return is[static_cast<unsigned char>(c)]; }
};

// The characters degapping removes, and the gap and nucleotide characters of
// the column steps.
const CharSet kDegap("_.-*?<>{}[]()!@#$%^&=+;:'/|`~\"\\");
const CharSet kGap("~-. ");
// Gap characters count as nucleotides here, so the non-nucleotide test never removes a column for
// its gaps; N, for example, is not in the set.
const CharSet kNucleotide("GATCUgatcu-.~ ");

std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
}

std::string Records(int n)
{
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// The names the unique-name step gives: cut to the limit, a later duplicate
// becomes its first six characters, '~' and the first free number; blanks at
// the ends go and inner blanks become '_'.
std::vector<std::string> UniqueNames(const std::vector<const CSequence*>& records, int nLimit)
{
    std::vector<std::string> names;
    std::unordered_set<std::string> taken;
    std::unordered_map<std::string, int> next;
    for (const CSequence* seq : records)
    {
        std::string base = Str(seq->m_strName);
        if (static_cast<int>(base.size()) > nLimit)
            base.resize(static_cast<size_t>(nLimit));
        std::string name = base;
        if (taken.count(name) != 0)
        {
            // The stem is at most six characters and ends before any NUL byte. Example with limit
            // 8 and three records named alpha: the second becomes alpha~1, and the third finds
            // alpha~1 taken and becomes alpha~2.
            const size_t nStem = std::min<size_t>(6, std::min(base.size(), base.find('\0')));
            const std::string stem = base.substr(0, nStem);
            int& n = next.emplace(stem, 1).first->second;
            do
                name = stem + "~" + std::to_string(n++);
            while (taken.count(name) != 0);
            // Leaves the stem's counter at the number just used, so the next duplicate of that
            // stem starts its search there.
            --n;
        }
        taken.insert(name);
        names.push_back(name);
    }
    // Blanks are trimmed and replaced only after every name is chosen, so uniqueness is judged on
    // the cut names as they were.
    for (std::string& name : names)
    {
        const size_t first = name.find_first_not_of(" \t\r\n");
        const size_t last = name.find_last_not_of(" \t\r\n");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        std::replace(name.begin(), name.end(), ' ', '_');
    }
    return names;
}

// Removes the columns where `test` holds (for all texts when bAll, for any
// text otherwise); returns how many went.
template <typename Test>
int RemoveColumns(std::vector<std::string>& texts, size_t nLength, bool bAll, Test test)
{
    // Marks start at 1 for the all-texts test and 0 for the any-text test, then each text ANDs or
    // ORs in. Example: "A-" and "--" with the gap test and bAll mark only column 1. Every text
    // must hold at least nLength characters.
    std::vector<char> marks(nLength, bAll ? 1 : 0);
    for (const std::string& t : texts)
        for (size_t c = 0; c < nLength; ++c)
            marks[c] = bAll ? (marks[c] && test(t[c])) : (marks[c] || test(t[c]));
    const int nRemoved = static_cast<int>(std::count(marks.begin(), marks.end(), 1));
    if (nRemoved == 0)
        return 0;
    for (std::string& t : texts)
    {
        size_t nOut = 0;
        for (size_t c = 0; c < nLength; ++c)
            if (!marks[c])
                t[nOut++] = t[c];
        t.resize(nOut);
    }
    return nRemoved;
}

// Sequences this short are never trimmed; the automatic 3' search starts
// after them.
constexpr size_t kMinTrimLength = 30;

// Where the automatic 3' cut goes: the first N that opens a window of
// nWindow characters holding at least nCount N's; npos when none does.
size_t FindAutoCut(const std::string& text, size_t nFrom, int nWindow, int nCount)
{
    if (nWindow <= 0 || text.size() < nFrom + static_cast<size_t>(nWindow))
        return std::string::npos;
    const size_t w = static_cast<size_t>(nWindow);
    long long n = std::count(text.begin() + static_cast<std::ptrdiff_t>(nFrom),
                             text.begin() + static_cast<std::ptrdiff_t>(nFrom + w), 'N');
    for (size_t p = nFrom; p + w <= text.size(); ++p)
    {
        // n is the count of uppercase N's in text[p, p + w). Example: from 30 with window 10,
        // count 2 and N's at 40, 41 and 45, the first hit is p = 40, so the text keeps 40
        // characters.
        if (text[p] == 'N' && n >= nCount)
            return p;
        if (p + w < text.size())
            n += (text[p + w] == 'N') - (text[p] == 'N');
    }
    return std::string::npos;
}

}  // namespace

std::string TrimTrace(std::string text, const TrimSettings& trim)
{
    if (text.size() <= kMinTrimLength)
        return text;
    // The 3' cut runs before the 5' cut, so the fixed cutoff counts from the untrimmed start.
    // Example: 500 bases, fixed 300 and left 20 give 300, then 280 bases.
    if (trim.bRight)
    {
        if (trim.nRightType == 1)
        {
            // A cutoff at or past the end, or a negative one, leaves the text whole.
            if (trim.nRightCutoff >= 0 && static_cast<size_t>(trim.nRightCutoff) < text.size())
                text.resize(static_cast<size_t>(trim.nRightCutoff));
        }
        else if (const size_t nCut = FindAutoCut(text, kMinTrimLength, trim.nWindow, trim.nCount);
                 nCut != std::string::npos)
        {
            text.resize(nCut);
        }
    }
    // A 5' cutoff not below the remaining length leaves the text as it is rather than emptying it.
    if (trim.bLeft && trim.nLeftCutoff > 0 && static_cast<size_t>(trim.nLeftCutoff) < text.size())
        text.erase(0, static_cast<size_t>(trim.nLeftCutoff));
    return text;
}

// Maps a format code to a name length limit and a flag; any other code gets a default-constructed
// NameRule.
NameRule NameRuleOf(int nFormat)
{
    switch (nFormat)
    {
    case 3:   // FASTA
        return {255, true};
    case 16:  // MSF
    case 18:  // PHYLIP
    case 20:  // PIR/NBRF
    case 27:  // FASTA (Strict)
        return {8, true};
    case 2:   // Clustal: the name column
        return {11, false};
    case 24:  // TreeCon
        return {40, false};
    case 7:   // DNAStar, GenBank, IBI/Pustell: the LOCUS line
    case 9:
    case 13:
        return {10, false};
    default:
        return {};
    }
}

std::vector<std::string> WriteNotes(const std::vector<const CSequence*>& records, const WriteFacts& facts)
{
    std::vector<std::string> notes;
    // Working copies of the texts only where a later step changes their
    // lengths (trimming, alignment processing): a plain write is judged from
    // the records themselves, so the notes cost no copy of the data.
    const bool bAnyTrace = facts.bTrimRan && std::any_of(records.begin(), records.end(), [](const CSequence* seq) {
        return (seq->m_nFlags & SEQFLAG_TRACE) != 0;
    });
    // Copies exist whenever trimming ran on a trace record, which lets the trimming loop index
    // texts[i]; with no copies texts is empty and the alignment step's size test skips it.
    const bool bKeepTexts = bAnyTrace || (facts.bAlignRan && records.size() > 1);
    const bool bDegap = facts.bDegapRan && facts.nDegapOpt == 0;
    std::vector<std::string> texts;
    if (bKeepTexts)
    {
        texts.reserve(records.size());
        for (const CSequence* seq : records)
            texts.push_back(Str(seq->m_strSequence));
    }

    if (bDegap)
    {
        int nDegapped = 0;
        if (bKeepTexts)
        {
            for (std::string& t : texts)
            {
                const size_t nBefore = t.size();
                std::erase_if(t, kDegap);
                nDegapped += t.size() != nBefore;
            }
        }
        else
        {
            for (const CSequence* seq : records)
            {
                const char* p = seq->m_strSequence;
                nDegapped += std::any_of(p, p + seq->m_strSequence.GetLength(), kDegap);
            }
        }
        if (nDegapped > 0)
            notes.push_back("removed gaps and punctuation from " + Records(nDegapped) + " (--keep-gaps keeps them)");
    }

    if (facts.bTrimRan)
    {
        int nTrimmed = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            if ((records[i]->m_nFlags & SEQFLAG_TRACE) == 0)
                continue;
            const size_t nBefore = texts[i].size();
            // Trimming works on the already degapped copy, so the reported lengths are after
            // degapping.
            texts[i] = TrimTrace(std::move(texts[i]), facts.trim);
            if (texts[i].size() != nBefore)
            {
                ++nTrimmed;
                if (nTrimmed == 1 && records.size() == 1)
                    notes.push_back("trimmed the trace-derived record from " + std::to_string(nBefore) + " to " +
                                    std::to_string(texts[i].size()) + " bases (--no-trim keeps it whole)");
            }
        }
        if (nTrimmed > 0 && records.size() > 1)
            notes.push_back("trimmed " + Records(nTrimmed) + " derived from traces (--no-trim keeps them whole)");
    }

    if (facts.bAlignRan && texts.size() > 1)
    {
        size_t nShortest = texts[0].size();
        size_t nLongest = texts[0].size();
        for (const std::string& t : texts)
        {
            nShortest = std::min(nShortest, t.size());
            nLongest = std::max(nLongest, t.size());
        }
        // nSizeOpt 0 truncates to the shortest and anything else pads with '-'. Example: lengths
        // 10, 12 and 12 give two records truncated to 10, or one padded to 12.
        const size_t nLength = facts.nSizeOpt == 0 ? nShortest : nLongest;
        int nChanged = 0;
        for (std::string& t : texts)
        {
            nChanged += t.size() != nLength;
            t.resize(nLength, '-');
        }
        if (nChanged > 0 && facts.nSizeOpt == 0)
            notes.push_back("truncated " + Records(nChanged) + " to the shortest, " + std::to_string(nLength) +
                            " characters (--pad pads instead)");
        else if (nChanged > 0)
            notes.push_back("padded " + Records(nChanged) + " with '-' to the longest, " + std::to_string(nLength) +
                            " characters (--truncate cuts instead)");
        int nColumns = 0;
        size_t nLeft = nLength;
        // Removing columns with any gap already takes every all-gap column, so the all-gap test
        // runs only when the any-gap one does not.
        if (facts.bRemGaps)
            nColumns += RemoveColumns(texts, nLeft, false, kGap);
        else if (facts.bRemEmpty)
            nColumns += RemoveColumns(texts, nLeft, true, kGap);
        nLeft = texts[0].size();
        if (facts.bRemOthers)
            nColumns += RemoveColumns(texts, nLeft, false, [](char c) { return !kNucleotide(c); });
        if (nColumns > 0)
            notes.push_back("removed " + std::to_string(nColumns) + (nColumns == 1 ? " column" : " columns") +
                            " from the alignment (--keep-columns keeps them)");
    }

    if (facts.nNameLimit > 0 && !facts.bUniqueNames)
    {
        // Without unique names only the names longer than the limit are counted, measured by
        // GetLength.
        const int nCut = static_cast<int>(std::count_if(records.begin(), records.end(), [&](const CSequence* seq) {
            return seq->m_strName.GetLength() > facts.nNameLimit;
        }));
        if (nCut > 0)
            notes.push_back("cut " + std::to_string(nCut) + (nCut == 1 ? " name" : " names") + " to " +
                            std::to_string(facts.nNameLimit) + " characters, the longest " + facts.formatName +
                            " holds");
    }
    if (facts.nNameLimit > 0 && facts.bUniqueNames)
    {
        const std::vector<std::string> names = UniqueNames(records, facts.nNameLimit);
        int nRenamed = 0;
        for (size_t i = 0; i < records.size(); ++i)
            nRenamed += names[i] != Str(records[i]->m_strName);
        if (nRenamed > 0)
            notes.push_back("renamed " + Records(nRenamed) + ": " + facts.formatName + " names are unique" +
                            (facts.nNameLimit < 255 ? ", at most " + std::to_string(facts.nNameLimit) + " characters"
                                                    : std::string()) +
                            " and without blanks");
    }

    int nEmpty = 0;
    if (bKeepTexts)
        nEmpty = static_cast<int>(
            std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.empty(); }));
    else
        for (const CSequence* seq : records)
        {
            const char* p = seq->m_strSequence;
            const char* e = p + seq->m_strSequence.GetLength();
            // Without copies a record counts as empty when degapping would remove all of it, or,
            // with no degap, when it is already empty; all_of is true on an empty range.
            nEmpty += bDegap ? std::all_of(p, e, kDegap) : p == e;
        }
    if (nEmpty > 0)
        notes.push_back("wrote " + Records(nEmpty) + " without a sequence");
    return notes;
}
