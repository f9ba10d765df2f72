#pragma once
// The sequence record that travels between the host and the library, and the
// record store offered to the host. Both are exported: their member layout is
// part of the interface and must not be reordered.
#include "platform/afx.h"
#include "conversion/TesselonExport.h"

// Sequence type codes (CSequence::m_nType). 0 means "not classified yet".
#define SEQTYPE_DNA        1
#define SEQTYPE_RNA        2
#define SEQTYPE_PROTEIN    7
#define SEQTYPE_NUCLEOTIDE 8
#define SEQTYPE_UNKNOWN    9

// Flag bits (CSequence::m_nFlags).
#define SEQFLAG_TRACE 0x100

class TESSELON_API CSequence
{
public:
    CSequence();
    // Copies the four texts and the three integers; the GenInfo block is
    // never copied (the copy has none).
    CSequence(const CSequence& src);
    // Copies the four texts and the three integers; the target keeps its own
    // GenInfo block. Self-assignment does nothing.
    const CSequence& operator=(const CSequence& src);
    virtual ~CSequence();

    CString m_strName;
    CString m_strSequence;
    CString m_strDescription;
    CString m_strAccession;
    int m_nLength;
    int m_nType;
    int m_nFlags;
    int* m_pGenInfo;    // owned; one int (the GenInfo number) or null
};

// List records held by HVSeq. Plain structures, created with new by whoever
// fills the lists, deleted by HVSeq.
struct TESSELON_API HVSeqRecord5
{
    CString m_str1;
    CString m_str2;
    CString m_str3;
    CString m_str4;
    CString m_str5;
};

struct TESSELON_API HVSeqRecordArr
{
    CString m_str1;
    CString m_str2;
    CStringArray m_arrStrings;
};

class TESSELON_API HVSeq
{
public:
    HVSeq();
    HVSeq(int a, unsigned int b);
    virtual ~HVSeq();

    // Empties texts 1 to 5 (not 6 and 7), the three lists of texts, the three
    // extra texts, and frees every record of both lists.
    void FreeAll();
    // Zeroes the pairs, the thirteen values and the six settings.
    void ResetAll();

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    CString m_strText7;
    CStringArray m_arrList1;
    CStringArray m_arrList2;
    CStringArray m_arrList3;
    int m_nPair1;
    int m_nPair2;
    int m_nValues[13];
    CString m_strExtra1;
    CString m_strExtra2;
    CString m_strExtra3;
    CPtrList m_lstRecords5;     // of HVSeqRecord5*
    CPtrList m_lstRecordsArr;   // of HVSeqRecordArr*
    int m_nReserved[4];
    int m_nSettings[6];

private:
    HVSeq(const HVSeq&) = delete;
    HVSeq& operator=(const HVSeq&) = delete;
    void FreeLists();
};
