// Arrays and lists: growth, insertion and removal at the edges, bad indexes,
// and POSITION iteration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/afx.h"

namespace {

std::vector<CString> Items(const CStringArray& a)
{
    // Copies through begin()/end() into a vector so whole contents can be compared in one
    // assertion.
    return std::vector<CString>(a.begin(), a.end());
}

std::vector<void*> Items(const CPtrList& l)
{
    std::vector<void*> out;
    // GetNext returns the element at pos and advances pos; the walk ends when pos becomes null
    // past the tail.
    for (POSITION pos = l.GetHeadPosition(); pos;)
        out.push_back(l.GetNext(pos));
    return out;
}

}  // namespace

TEST(CArrayT, AddInsertRemoveAndGrow)
{
    CStringArray a;
    EXPECT_EQ(a.GetUpperBound(), -1);
    // Add returns the index of the new element.
    EXPECT_EQ(a.Add("b"), 0);
    EXPECT_EQ(a.Add(CString("d")), 1);
    a.InsertAt(0, "a");
    a.InsertAt(2, "c");
    // Inserts two copies at index 4, giving a b c d e e.
    a.InsertAt(4, "e", 2);
    EXPECT_EQ(Items(a), (std::vector<CString>{"a", "b", "c", "d", "e", "e"}));
    a.RemoveAt(4, 2);
    a.RemoveAt(0);
    EXPECT_EQ(Items(a), (std::vector<CString>{"b", "c", "d"}));

    // Inserting or setting past the end grows with empty elements.
    a.InsertAt(5, "x");
    // The array held 3 elements; inserting at index 5 fills indexes 3 and 4 with empty strings,
    // leaving 6 elements.
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[3], "");
    // Index 7 on 6 elements grows the array to 8.
    a.SetAtGrow(7, "y");
    EXPECT_EQ(a.GetCount(), 8);
    EXPECT_EQ(a.GetAt(7), "y");

    // SetSize truncates the array, keeping "b" and "c" at indexes 0 and 1.
    a.SetSize(2);
    a.ElementAt(1) += "!";
    a[0] = "B";
    EXPECT_EQ(Items(a), (std::vector<CString>{"B", "c!"}));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(CArrayT, InsertingAnElementOfTheSameArrayIsSafe)
{
    CStringArray a;
    for (int i = 0; i < 4; ++i)
        a.Add(CString('a' + i, 1));
    a.InsertAt(0, a[3], 50);  // the reference dies when the vector grows
    // The element is copied before the storage grows: 50 copies of "d" fill indexes 0 to 49, and
    // the old "a" moves to index 50.
    EXPECT_EQ(a.GetSize(), 54);
    EXPECT_EQ(a[49], "d");
    EXPECT_EQ(a[50], "a");
}

TEST(CArrayT, CopyAppendAndInsertArray)
{
    CPtrArray a, b;
    int x = 0, y = 0;
    a.Add(&x);
    b.Add(&y);
    b.Add(nullptr);
    // Append returns the index of its first new element: 1 here, then 3 when the 3-element array
    // is appended to itself.
    EXPECT_EQ(a.Append(b), 1);
    EXPECT_EQ(a.Append(a), 3);  // appending to itself doubles
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[3], &x);
    // Inserting an array at index 1 adds both of b's elements, taking 6 elements to 8.
    a.InsertAt(1, &b);
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[1], &y);
    // Copy replaces the whole contents with b's.
    a.Copy(b);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], nullptr);

    CByteArray bytes;
    bytes.SetSize(3);
    EXPECT_EQ(bytes[2], 0);  // new elements are zero
    bytes[2] = 0xff;
    EXPECT_EQ(bytes.GetData()[2], 0xff);
}

TEST(CArrayT, BadIndexesThrowInsteadOfTouchingMemory)
{
    CStringArray a;
    a.Add("x");
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a[-1], std::out_of_range);
    EXPECT_THROW(a.SetAt(1, "y"), std::out_of_range);
    // Removing two elements from index 0 would run past the single element.
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(1), std::out_of_range);
    EXPECT_THROW(a.InsertAt(-1, "z"), std::out_of_range);
    EXPECT_THROW(a.SetSize(-1), std::out_of_range);
    // None of the failed calls changed the array.
    EXPECT_EQ(a.GetSize(), 1);
}

TEST(CListT, PositionsIterateBothWaysAndSurviveOtherRemovals)
{
    int v[5] = {};
    CPtrList l(10);  // block size, as record lists are declared
    EXPECT_EQ(l.GetHeadPosition(), nullptr);
    POSITION p1 = l.AddTail(&v[1]);
    l.AddTail(&v[3]);
    l.AddHead(&v[0]);
    // After AddTail, AddTail and AddHead the order is v0 v1 v3; inserting after p1 places v2
    // between v1 and v3.
    l.InsertAfter(p1, &v[2]);
    POSITION p4 = l.InsertAfter(l.GetTailPosition(), &v[4]);
    EXPECT_EQ(Items(l), (std::vector<void*>{&v[0], &v[1], &v[2], &v[3], &v[4]}));
    EXPECT_EQ(l.GetCount(), 5);

    std::vector<void*> back;
    for (POSITION pos = l.GetTailPosition(); pos;)
        back.push_back(l.GetPrev(pos));
    EXPECT_EQ(back, (std::vector<void*>{&v[4], &v[3], &v[2], &v[1], &v[0]}));

    // Removing the element just returned by GetNext keeps the walk valid.
    for (POSITION pos = l.GetHeadPosition(); pos;) {
        // cur is saved before GetNext moves pos on, so removing cur leaves pos on the following
        // node.
        POSITION cur = pos;
        if (l.GetNext(pos) == &v[2])
            l.RemoveAt(cur);
    }
    // A position taken earlier stays valid after another node is removed.
    EXPECT_EQ(l.GetAt(p4), &v[4]);
    // With v2 gone, v3 sits at index 2; index 4 is past the four remaining elements.
    EXPECT_EQ(l.Find(&v[3]), l.FindIndex(2));
    EXPECT_EQ(l.Find(&v[2]), nullptr);
    EXPECT_EQ(l.FindIndex(4), nullptr);
    EXPECT_EQ(l.RemoveHead(), &v[0]);
    EXPECT_EQ(l.RemoveTail(), &v[4]);
    EXPECT_EQ(Items(l), (std::vector<void*>{&v[1], &v[3]}));
    l.InsertBefore(l.GetHeadPosition(), &v[0]);
    EXPECT_EQ(l.GetHead(), &v[0]);
    l.RemoveAll();
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_THROW(l.RemoveHead(), std::out_of_range);
    EXPECT_THROW(l.GetTail(), std::out_of_range);
}

TEST(CListT, AddingAListToItselfTerminates)
{
    CStringList l;
    l.AddTail("a");
    l.AddTail("b");
    // Appending a list to itself copies only the two elements present at the start, so the count
    // is 4 and the tail is still "b".
    l.AddTail(&l);
    EXPECT_EQ(l.GetCount(), 4);
    EXPECT_EQ(l.GetTail(), "b");
}
