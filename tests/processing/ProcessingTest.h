#pragma once
// Shared fixture of the export processing tests: a fresh application with an
// in-memory profile, a headless user interface that records dialogs and
// message boxes, and a handler (no file) whose processing members run.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "conversion/FormatHandler.h"
#include "platform/afx.h"

// Owns a list of CSequence records, as a writer's working copies.
struct RecordList
{
    CPtrArray arr;
    RecordList() = default;
    RecordList(std::initializer_list<const char*> texts)
    {
        for (const char* lpsz : texts)
            Add(lpsz);
    }
    RecordList(const RecordList&) = delete;
    RecordList& operator=(const RecordList&) = delete;
    ~RecordList()
    {
        for (int i = 0; i < arr.GetSize(); ++i)
            delete static_cast<CSequence*>(arr[i]);
    }
    CSequence& Add(const std::string& text, int nFlags = 0)
    {
        auto* pSeq = new CSequence;
        pSeq->m_strName.Format("seq%d", static_cast<int>(arr.GetSize()) + 1);
        pSeq->m_strSequence = CString(text);
        pSeq->m_nLength = pSeq->m_strSequence.GetLength();
        pSeq->m_nFlags = nFlags;
        arr.Add(pSeq);
        return *pSeq;
    }
    std::string Text(int i) const { return static_cast<CSequence*>(arr[i])->m_strSequence.str(); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < arr.GetSize(); ++i)
            texts.push_back(Text(i));
        return texts;
    }
};

inline std::vector<std::string> ToVector(const CStringArray& arr)
{
    std::vector<std::string> texts;
    for (int i = 0; i < arr.GetSize(); ++i)
        texts.push_back(arr[i].str());
    return texts;
}

class ProcessingTest : public ::testing::Test
{
protected:
    // A script step on a missing or disabled control would pass unnoticed.
    void TearDown() override
    {
        for (const CString& err : m_ui.ScriptErrors())
            ADD_FAILURE() << "script step did nothing: " << err.str();
    }
    int ProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault = -999)
    {
        return static_cast<int>(m_app.GetProfileInt(lpszSection, lpszEntry, nDefault));
    }
    void WriteInt(const char* lpszSection, const char* lpszEntry, int nValue)
    {
        m_app.WriteProfileInt(lpszSection, lpszEntry, nValue);
    }
    bool HasEntry(const char* lpszSection, const char* lpszEntry)
    {
        CString str;
        return m_app.GetProfileStore()->Lookup(lpszSection, lpszEntry, str) != FALSE;
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_ui.MessageBoxes())
            texts.push_back(box.strText.str());
        return texts;
    }
    static std::string LoadText(UINT nID)
    {
        CString str;
        AfxLoadString(nID, str);
        return str.str();
    }

    CWinApp m_app{"Tesselon"};
    HeadlessBackend m_ui;
    ScopedBackend m_use{m_ui};
    FormatHandler m_handler{nullptr, "out.txt"};
};
