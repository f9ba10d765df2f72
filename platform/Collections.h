/*
 * Provides framework-style array and list containers. CArray wraps a std::vector and sends every
 * indexed access through Checked and then vector::at, so negative and too-large indexes both throw
 * std::out_of_range, while the growing calls pad with value-initialised elements. CList owns heap
 * nodes linked both ways and hands out node addresses as POSITION values. It keeps m_pHead,
 * m_pTail and m_nCount in step through the private helpers Link and Unlink, which all inserts and
 * single removals use. The derived named classes only fix the element types and inherit the
 * constructors.
 */
#pragma once
// Array and list classes with the class framework's members.
//
// Arrays hold their elements in a std::vector. An index outside the array
// raises std::out_of_range (the framework only asserts; here a bad index must
// never touch memory). SetAtGrow and InsertAt past the end grow the array
// with value-initialised elements (null pointers, zero, empty strings).
//
// Lists are doubly linked; a POSITION is the address of a node and stays
// valid until that node is removed.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/PlatformExport.h"
#include "platform/String.h"
#include "platform/Types.h"

// ARG_TYPE is only the parameter type of the setters, so by-value element types such as BYTE can
// pass by value; copies are deep because the vector is copied member-wise.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    virtual ~CArray() = default;
    CArray(const CArray&) = default;
    CArray& operator=(const CArray&) = default;

    int GetSize() const { return static_cast<int>(m_data.size()); }
    int GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    int GetUpperBound() const { return GetSize() - 1; }
    // nGrowBy has no effect because the vector manages capacity; shrinking destroys the tail
    // elements and growing value-initialises the new ones.
    void SetSize(int nNewSize, int nGrowBy = -1)
    {
        (void)nGrowBy;
        if (nNewSize < 0)
            throw std::out_of_range("CArray::SetSize: negative size");
        m_data.resize(static_cast<size_t>(nNewSize));
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    // Checked rejects negative indexes and at() rejects indexes at or past the size, so GetAt(-1)
    // and GetAt(GetSize()) both throw instead of reading.
    const TYPE& GetAt(int nIndex) const { return m_data.at(Checked(nIndex)); }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_data.at(Checked(nIndex)) = newElement; }
    TYPE& ElementAt(int nIndex) { return m_data.at(Checked(nIndex)); }
    const TYPE& ElementAt(int nIndex) const { return m_data.at(Checked(nIndex)); }
    const TYPE& operator[](int nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](int nIndex) { return ElementAt(nIndex); }
    // The pointer is invalidated by any call that grows or reallocates the array, such as Add or
    // InsertAt.
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    // Growth example: with 2 elements, SetAtGrow(5, x) resizes to 6, leaves elements 2 to 4
    // value-initialised and stores x at 5.
    void SetAtGrow(int nIndex, ARG_TYPE newElement)
    {
        size_t i = Checked(nIndex);
        if (i >= m_data.size())
            m_data.resize(i + 1);
        m_data[i] = newElement;
    }
    int Add(ARG_TYPE newElement)
    {
        m_data.push_back(newElement);
        // The new element is last, so its index is the new size minus one.
        return GetUpperBound();
    }
    // Self-append copies first, because inserting a vector's own range into itself is not allowed
    // by std::vector; the returned old size is the index of the first appended element.
    int Append(const CArray& src)
    {
        int nOldSize = GetSize();
        if (&src == this) {
            std::vector<TYPE> copy(m_data);
            m_data.insert(m_data.end(), copy.begin(), copy.end());
        } else {
            m_data.insert(m_data.end(), src.m_data.begin(), src.m_data.end());
        }
        return nOldSize;
    }
    void Copy(const CArray& src)
    {
        if (&src != this)
            m_data = src.m_data;
    }
    // A negative index throws even when nCount is zero, since Checked runs first. Past the end,
    // the array is padded up to the index: size 2 with InsertAt(4, x, 2) pads to 4 and ends with
    // size 6.
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1)
    {
        size_t i = Checked(nIndex);
        if (nCount <= 0)
            return;
        // The copy is taken before the vector changes, because insert can reallocate and leave a
        // reference into this array dangling.
        TYPE value = newElement;  // may refer into this array
        if (i >= m_data.size())
            m_data.resize(i);
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), static_cast<size_t>(nCount), value);
    }
    void InsertAt(int nStartIndex, const CArray* pNewArray)
    {
        size_t i = Checked(nStartIndex);
        if (!pNewArray || pNewArray->m_data.empty())
            return;
        // Copying first also covers pNewArray == this, where the source would change under the
        // insert.
        std::vector<TYPE> copy(pNewArray->m_data);
        if (i >= m_data.size())
            m_data.resize(i);
        m_data.insert(m_data.begin() + static_cast<std::ptrdiff_t>(i), copy.begin(), copy.end());
    }
    void RemoveAt(int nIndex, int nCount = 1)
    {
        size_t i = Checked(nIndex);
        // Example: with 5 elements RemoveAt(3, 2) removes the last two, while RemoveAt(3, 3)
        // throws and removes nothing; a count of zero inside the array removes nothing.
        if (nCount < 0 || i + static_cast<size_t>(nCount) > m_data.size())
            throw std::out_of_range("CArray::RemoveAt: range outside the array");
        auto first = m_data.begin() + static_cast<std::ptrdiff_t>(i);
        m_data.erase(first, first + nCount);
    }

    // Iteration for range-for and standard algorithms.
    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

protected:
    // Only the lower bound is checked here; the upper bound is left to at() or to the grow paths,
    // which resize instead.
    static size_t Checked(int nIndex)
    {
        if (nIndex < 0)
            throw std::out_of_range("CArray: negative index");
        return static_cast<size_t>(nIndex);
    }
    std::vector<TYPE> m_data;
};

class CStringArray : public CArray<CString, const CString&> {
public:
    using CArray::CArray;
};
class CPtrArray : public CArray<void*, void*> {
public:
    using CArray::CArray;
};
class CByteArray : public CArray<BYTE, BYTE> {
public:
    using CArray::CArray;
};
class CWordArray : public CArray<WORD, WORD> {
public:
    using CArray::CArray;
};
class CUIntArray : public CArray<UINT, UINT> {
public:
    using CArray::CArray;
};
class CDWordArray : public CArray<DWORD, DWORD> {
public:
    using CArray::CArray;
};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
    // pPrev is null only at the head and pNext is null only at the tail; Link and Unlink rely on
    // that to find which end to update.
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    // POSITION is the node's address reinterpreted; a position from another list or from a removed
    // node is not detected.
    static CNode* Node(POSITION pos) { return reinterpret_cast<CNode*>(pos); }
    static POSITION Pos(CNode* p) { return reinterpret_cast<POSITION>(p); }

public:
    // The block size of the framework's node allocator; nodes are allocated
    // one by one here, so it only documents intent.
    explicit CList(int nBlockSize = 10) { (void)nBlockSize; }
    // Copying is deleted because a copy would share and then double-delete the nodes.
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return NonEmpty()->m_pHead->data; }
    const TYPE& GetHead() const { return NonEmpty()->m_pHead->data; }
    TYPE& GetTail() { return NonEmpty()->m_pTail->data; }
    const TYPE& GetTail() const { return NonEmpty()->m_pTail->data; }

    // The value is copied out before Unlink deletes the node; an empty list throws from NonEmpty.
    TYPE RemoveHead()
    {
        CNode* p = NonEmpty()->m_pHead;
        TYPE value = p->data;
        Unlink(p);
        return value;
    }
    TYPE RemoveTail()
    {
        CNode* p = NonEmpty()->m_pTail;
        TYPE value = p->data;
        Unlink(p);
        return value;
    }
    // On an empty list the head position is null, so InsertBefore falls back to m_pHead and
    // m_pTail, both null, and Link makes the node both head and tail.
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(GetHeadPosition(), newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(GetTailPosition(), newElement); }
    // Example: a list 1,2 added to itself becomes 1,2,1,2, because the loop reads the snapshot,
    // not the growing list.
    void AddTail(const CList* pNewList)
    {
        if (!pNewList)
            return;
        // Copy first, so that adding a list to itself terminates.
        std::vector<TYPE> items;
        for (CNode* p = pNewList->m_pHead; p; p = p->pNext)
            items.push_back(p->data);
        for (const TYPE& v : items)
            AddTail(v);
    }
    // Every POSITION handed out before this call becomes invalid.
    void RemoveAll()
    {
        CNode* p = m_pHead;
        while (p) {
            CNode* next = p->pNext;
            delete p;
            p = next;
        }
        m_pHead = m_pTail = nullptr;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return Pos(m_pHead); }
    POSITION GetTailPosition() const { return Pos(m_pTail); }
    // After the tail the position becomes null, which is what ends a loop of the form while (pos)
    // GetNext(pos).
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* p = Valid(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* p = Valid(rPosition);
        rPosition = Pos(p->pNext);
        return p->data;
    }
    // Walks backwards; the position becomes null after the head.
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* p = Valid(rPosition);
        rPosition = Pos(p->pPrev);
        return p->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* p = Valid(rPosition);
        rPosition = Pos(p->pPrev);
        return p->data;
    }
    TYPE& GetAt(POSITION position) { return Valid(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Valid(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Valid(pos)->data = newElement; }
    // The position is invalid afterwards, so when removing while iterating, advance with GetNext
    // before calling this.
    void RemoveAt(POSITION position) { Unlink(Valid(position)); }

    // A null position inserts at the head (InsertBefore) or tail (InsertAfter).
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // Example: for a list A,B with position at B, next is B and prev is A, so the new node
        // goes between them; a null position gives next = head and prev = null.
        CNode* next = position ? Node(position) : m_pHead;
        CNode* prev = next ? next->pPrev : m_pTail;
        return Link(prev, next, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* prev = position ? Node(position) : m_pTail;
        CNode* next = prev ? prev->pNext : m_pHead;
        return Link(prev, next, newElement);
    }

    // Comparison uses TYPE's operator== and searches linearly from the node after startAfter, or
    // from the head when startAfter is null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* p = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; p; p = p->pNext)
            if (p->data == searchValue)
                return Pos(p);
        return nullptr;
    }
    // Walks nIndex links from the head, so the cost grows with the index; indexes outside 0 to
    // count minus one give null rather than throwing.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        CNode* p = m_pHead;
        while (nIndex-- > 0)
            p = p->pNext;
        return Pos(p);
    }

private:
    // Returns this so the accessors can chain the emptiness check into one expression.
    const CList* NonEmpty() const
    {
        if (!m_pHead)
            throw std::out_of_range("CList: the list is empty");
        return this;
    }
    static CNode* Valid(POSITION pos)
    {
        if (!pos)
            throw std::out_of_range("CList: null position");
        return Node(pos);
    }
    // The brace order matches CNode's fields, pNext then pPrev; a null neighbour means the new
    // node becomes the head or the tail.
    POSITION Link(CNode* prev, CNode* next, ARG_TYPE value)
    {
        CNode* p = new CNode{next, prev, value};
        (prev ? prev->pNext : m_pHead) = p;
        (next ? next->pPrev : m_pTail) = p;
        ++m_nCount;
        return Pos(p);
    }
    // Mirrors Link: a null neighbour means p was the head or tail, so that end moves to p's other
    // neighbour.
    void Unlink(CNode* p)
    {
        (p->pPrev ? p->pPrev->pNext : m_pHead) = p->pNext;
        (p->pNext ? p->pNext->pPrev : m_pTail) = p->pPrev;
        delete p;
        --m_nCount;
    }

    CNode* m_pHead = nullptr;
    CNode* m_pTail = nullptr;
    // Changed only by Link, Unlink and RemoveAll, so it always equals the number of live nodes.
    int m_nCount = 0;
};

class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};
class CStringList : public CList<CString, const CString&> {
public:
    using CList::CList;
};
