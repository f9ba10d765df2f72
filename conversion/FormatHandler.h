#pragma once
// Base of every format handler: the open file, the file name, a progress
// window, the five virtual operations through which CSeqio reaches a handler,
// and the helpers the handlers share.
//
// A handler is created by CSeqio::Open for one catalogue index, takes over the
// HVStdioFile it is given and deletes it (closing the file) when destroyed.
// Readers append new CSequence records to the host's array and return how many
// they appended; writers get working copies they may change.
//
// Members are public: handlers, the export processing and the tests use them.
#include "platform/afx.h"
#include "conversion/TesselonExport.h"
#include "conversion/HVStdioFile.h"
#include "conversion/Sequence.h"
#include "conversion/ProgressWindow.h"

struct TRACEDATA2;
struct _TRACEINF;

// String resource shown by ReportIndexError.
#define IDS_INDEX_ERROR 117

class FormatHandler
{
public:
    FormatHandler(HVStdioFile* pFile, const char* lpszFileName);

    // Virtual operations, in slot order. The base versions do nothing and
    // answer 0.
    virtual ~FormatHandler();
    virtual int GetSeqCount();
    virtual int GetSeqArray(CPtrArray* pArray);
    virtual int PutSeqArray(CPtrArray* pArray);
    virtual int GetTraceData(TRACEDATA2* pData);
    virtual int GetTraceInfo(_TRACEINF* pInfo);

    // Progress while reading; each creates the window on first use.
    void CreateProgress();
    void BeginProgress();
    void StepProgress();
    void EndProgress();
    void RestartProgress();

    // Sequence helpers.
    static int ClassifySequence(const char* lpszText, int nLength);
    void CleanSequence(CString& strText);
    static int IsNameUnique(CStringArray& arrNames, int nIndex);
    void MakeUniqueNames(CStringArray& arrNames, CPtrArray* pArray, int nMaxLength);
    static CString GetFileTitleFromPath(CString strPath);
    // The reader's finishing pass over one record: clean the text, set the
    // length and the type.
    void FinishSequence(CSequence* pSeq);
    // The sequence block of the GenBank and EMBL readers: lines up to the end
    // of the file or up to a line holding "//" anywhere, with StepProgress
    // before each, appended to strText exactly as read. The "//" line is
    // read and dropped.
    void ReadSequenceBlock(CString& strText);

    // Count-then-fill readers: AppendRecords adds nCount new, empty records
    // to the host's array and answers the position of the first of them.
    // Records the host placed in the array before the call are not the
    // reader's: it fills and finishes only positions nFirst to
    // nFirst + nCount - 1 (FinishAppended).
    static int AppendRecords(CPtrArray* pArray, int nCount);
    void FinishAppended(CPtrArray* pArray, int nFirst, int nCount);

    // Access with index tests; a bad index ends in ReportIndexError(117).
    CString CheckedMid(const CString& str, int nFirst);
    CString CheckedMidCount(const CString& str, int nFirst, int nCount);
    char CheckedGetAt(const CString& str, int nIndex);
    CSequence* GetSequenceAt(CPtrArray* pArray, int nIndex);
    CString GetStringAt(CStringArray* pArray, int nIndex);
    [[noreturn]] void ReportIndexError(UINT nIDString);

    // Export preparation (defined in processing/).
    int PrepareForExport(CPtrArray* pArray, int bDegap);
    int DegapSequences(CPtrArray* pArray);

    // Alignment processing (defined in processing/). Fills arrTexts with one
    // equal-length text per record and returns the column count, or 0.
    int ProcessAlignment(CStringArray& arrTexts, CPtrArray* pArray);
    int GetShortestLength(CStringArray& arrTexts);
    int GetLongestLength(CStringArray& arrTexts);
    BOOL IsEmptyColumn(CStringArray& arrTexts, int nColumn);
    BOOL IsGapColumn(CStringArray& arrTexts, int nColumn);
    BOOL IsNonNucleotideColumn(CStringArray& arrTexts, int nColumn);

    // Wording helpers of the GenBank family writers (defined with them in
    // formats/).
    CString GetMoleculeName(int nType);
    CString GetUnitName(int nType);
    CString GetLengthText(int nLength);
    void CountBases(const CString& strText, int& nA, int& nC, int& nG, int& nT, int& nOthers);

    int m_bProgressCreated;
    HVStdioFile* m_pFile;
    CString m_strFileName;
    tesselon::ProgressWindow m_wndProgress;
    int m_bReadFeatureTable;

private:
    FormatHandler(const FormatHandler&) = delete;
    FormatHandler& operator=(const FormatHandler&) = delete;
};
