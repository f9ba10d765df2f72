/*
 * Builds, copies and frees the exported records. A CSequence copy takes the four texts and three
 * integers but starts with no GenInfo block, since each record deletes its own. HVSeq zeroes its
 * integer members when built and deletes every record in its two lists.
 */
#include "conversion/Sequence.h"

CSequence::CSequence()
    : m_nLength(0), m_nType(0), m_nFlags(0), m_pGenInfo(nullptr)
{
}

CSequence::CSequence(const CSequence& src)
    : m_strName(src.m_strName),
      m_strSequence(src.m_strSequence),
      m_strDescription(src.m_strDescription),
      m_strAccession(src.m_strAccession),
      m_nLength(src.m_nLength),
      m_nType(src.m_nType),
      m_nFlags(src.m_nFlags),
      m_pGenInfo(nullptr)
{
}

const CSequence& CSequence::operator=(const CSequence& src)
{
    if (this == &src)
        return *this;
    m_strName = src.m_strName;
    m_strSequence = src.m_strSequence;
    m_strDescription = src.m_strDescription;
    m_strAccession = src.m_strAccession;
    m_nLength = src.m_nLength;
    m_nType = src.m_nType;
    m_nFlags = src.m_nFlags;
    // The GenInfo block belongs to its record and is never shared.
    return *this;
}

CSequence::~CSequence()
{
    delete m_pGenInfo;
    m_pGenInfo = nullptr;
}

HVSeq::HVSeq()
{
    // Neither the pairs nor the reserved block has a defined start value;
    // zero them so that nothing reads indeterminate memory.
    m_nPair1 = 0;
    m_nPair2 = 0;
    for (int& n : m_nValues)
        n = 0;
    for (int& n : m_nReserved)
        n = 0;
    for (int& n : m_nSettings)
        n = 0;
}

// Delegates first, so every integer is zeroed before settings 2 and 5 take a and b; b is stored as
// an int.
HVSeq::HVSeq(int a, unsigned int b)
    : HVSeq()
{
    m_nSettings[2] = a;
    m_nSettings[5] = static_cast<int>(b);
}

HVSeq::~HVSeq()
{
    FreeLists();
}

void HVSeq::FreeLists()
{
    // The cast restores the record type so that delete runs the right destructor; each list holds
    // records of one type only.
    while (!m_lstRecords5.IsEmpty())
        delete static_cast<HVSeqRecord5*>(m_lstRecords5.RemoveTail());
    while (!m_lstRecordsArr.IsEmpty())
        delete static_cast<HVSeqRecordArr*>(m_lstRecordsArr.RemoveTail());
}

void HVSeq::FreeAll()
{
    m_strText1.Empty();
    m_strText2.Empty();
    m_strText3.Empty();
    m_strText4.Empty();
    m_strText5.Empty();
    m_arrList1.SetSize(0);
    m_arrList2.SetSize(0);
    m_arrList3.SetSize(0);
    m_strExtra1.Empty();
    m_strExtra2.Empty();
    m_strExtra3.Empty();
    FreeLists();
}

// m_nReserved is left as it is; only the constructor zeroes it.
void HVSeq::ResetAll()
{
    for (int& n : m_nSettings)
        n = 0;
    m_nPair1 = 0;
    m_nPair2 = 0;
    for (int& n : m_nValues)
        n = 0;
}
