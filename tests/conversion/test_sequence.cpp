// CSequence copying and the GenInfo block's ownership; HVSeq's clean-up.
// Run under AddressSanitizer these also catch double frees and leaks.
#include <gtest/gtest.h>

#include "conversion/Sequence.h"

namespace
{
// Fills every field that copying carries, plus an optional int block in m_pGenInfo that the record
// owns.
CSequence MakeRecord(bool bGenInfo)
{
    CSequence seq;
    seq.m_strName = "name";
    seq.m_strSequence = "ACGT";
    seq.m_strDescription = "desc";
    seq.m_strAccession = "X1";
    seq.m_nLength = 4;
    seq.m_nType = SEQTYPE_DNA;
    seq.m_nFlags = SEQFLAG_TRACE;
    if (bGenInfo)
        seq.m_pGenInfo = new int(42);
    return seq;
}

// Compares everything except m_pGenInfo, which copies are expected to leave out.
void ExpectSameFields(const CSequence& a, const CSequence& b)
{
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strSequence, b.m_strSequence);
    EXPECT_EQ(a.m_strDescription, b.m_strDescription);
    EXPECT_EQ(a.m_strAccession, b.m_strAccession);
    EXPECT_EQ(a.m_nLength, b.m_nLength);
    EXPECT_EQ(a.m_nType, b.m_nType);
    EXPECT_EQ(a.m_nFlags, b.m_nFlags);
}
} // namespace

TEST(SequenceTest, FreshRecordIsEmpty)
{
    CSequence seq;
    EXPECT_TRUE(seq.m_strName.IsEmpty());
    EXPECT_TRUE(seq.m_strSequence.IsEmpty());
    EXPECT_EQ(seq.m_nLength, 0);
    EXPECT_EQ(seq.m_nType, 0);
    EXPECT_EQ(seq.m_nFlags, 0);
    EXPECT_EQ(seq.m_pGenInfo, nullptr);
}

// Records are on the heap so that each delete is separate and AddressSanitizer can tie a double
// free or leak to one record.
TEST(SequenceTest, CopiesNeverCarryTheGenInfoBlock)
{
    CSequence* pSource = new CSequence(MakeRecord(false));
    pSource->m_pGenInfo = new int(7);

    CSequence* pCopy = new CSequence(*pSource);
    ExpectSameFields(*pCopy, *pSource);
    EXPECT_EQ(pCopy->m_pGenInfo, nullptr);

    CSequence* pAssigned = new CSequence;
    *pAssigned = *pSource;
    ExpectSameFields(*pAssigned, *pSource);
    EXPECT_EQ(pAssigned->m_pGenInfo, nullptr);

    // Each record frees only its own block.
    delete pCopy;
    delete pAssigned;
    // The source's block is still readable after both copies are gone, so neither copy freed it.
    EXPECT_EQ(*pSource->m_pGenInfo, 7);
    delete pSource;
}

// Assigning into a record that has its own block keeps that block (99 stays 99) rather than
// freeing or replacing it.
TEST(SequenceTest, AssignmentKeepsTheTargetsOwnBlock)
{
    CSequence target;
    target.m_pGenInfo = new int(99);
    const CSequence source = MakeRecord(false);
    target = source;
    ExpectSameFields(target, source);
    ASSERT_NE(target.m_pGenInfo, nullptr);
    EXPECT_EQ(*target.m_pGenInfo, 99);
}

TEST(SequenceTest, SelfAssignmentChangesNothing)
{
    CSequence seq = MakeRecord(false);
    seq.m_pGenInfo = new int(5);
    int* pBlock = seq.m_pGenInfo;
    CSequence& alias = seq;
    // Assigning through an alias must leave the record's own block in place, same pointer and same
    // value.
    seq = alias;
    EXPECT_EQ(seq.m_strSequence, "ACGT");
    EXPECT_EQ(seq.m_pGenInfo, pBlock);
    EXPECT_EQ(*seq.m_pGenInfo, 5);
}

TEST(HVSeqTest, FreeAllKeepsTextsSixAndSeven)
{
    // The two constructor arguments land in m_nSettings[2] and m_nSettings[5].
    HVSeq store(3, 4u);
    EXPECT_EQ(store.m_nSettings[2], 3);
    EXPECT_EQ(store.m_nSettings[5], 4);

    store.m_strText1 = "1";
    store.m_strText5 = "5";
    store.m_strText6 = "6";
    store.m_strText7 = "7";
    store.m_arrList2.Add("x");
    store.m_strExtra3 = "e";
    store.m_lstRecords5.AddTail(new HVSeqRecord5);
    HVSeqRecordArr* pRec = new HVSeqRecordArr;
    pRec->m_arrStrings.Add("y");
    store.m_lstRecordsArr.AddTail(pRec);
    store.m_nValues[12] = 9;

    // FreeAll empties texts 1 and 5, the string list, the extra text and both record lists; the
    // lists hold heap records, so this is where they are freed.
    store.FreeAll();
    EXPECT_TRUE(store.m_strText1.IsEmpty());
    EXPECT_TRUE(store.m_strText5.IsEmpty());
    EXPECT_EQ(store.m_strText6, "6");
    EXPECT_EQ(store.m_strText7, "7");
    EXPECT_EQ(store.m_arrList2.GetSize(), 0);
    EXPECT_TRUE(store.m_strExtra3.IsEmpty());
    EXPECT_TRUE(store.m_lstRecords5.IsEmpty());
    EXPECT_TRUE(store.m_lstRecordsArr.IsEmpty());
    EXPECT_EQ(store.m_nValues[12], 9);   // numbers are ResetAll's business
}

TEST(HVSeqTest, ResetAllLeavesTextsAndListsAlone)
{
    HVSeq store;
    store.m_strText1 = "keep";
    store.m_lstRecords5.AddTail(new HVSeqRecord5);   // freed by the destructor
    store.m_nPair1 = 1;
    store.m_nPair2 = 2;
    store.m_nValues[0] = 3;
    store.m_nSettings[5] = 4;

    // ResetAll zeroes the pairs, the values and the settings; it does not touch texts or lists.
    store.ResetAll();
    EXPECT_EQ(store.m_nPair1, 0);
    EXPECT_EQ(store.m_nPair2, 0);
    EXPECT_EQ(store.m_nValues[0], 0);
    EXPECT_EQ(store.m_nSettings[5], 0);
    EXPECT_EQ(store.m_strText1, "keep");
    EXPECT_EQ(store.m_lstRecords5.GetCount(), 1);
}
