/*
 * Splits a text at the characters in m_strDelimiters, a single space unless changed. Each
 * NextToken cuts at the first delimiter, and once no delimiter remains it flags that the next call
 * returns the rest.
 */
#include "conversion/StringTokenizer.h"

StringTokenizer::StringTokenizer(const CString& strText)
    : m_strText(strText), m_strRemaining(strText), m_strDelimiters(" "), m_bStarted(0), m_bLastToken(0)
{
}

StringTokenizer::~StringTokenizer() = default;

int StringTokenizer::HasDelimiter() const
{
    return m_strRemaining.FindOneOf(m_strDelimiters) >= 0 ? 1 : 0;
}

int StringTokenizer::HasMoreTokens()
{
    return HasDelimiter() || m_bLastToken ? 1 : 0;
}

// For "a b c" this returns "a", "b" and then, through the flag, "c"; after that HasMoreTokens
// answers 0.
CString StringTokenizer::NextToken()
{
    if (m_bLastToken)
    {
        m_bLastToken = 0;
        CString strLast = m_strRemaining;
        m_strRemaining.Empty();
        return strLast;
    }
    m_bStarted = 1;
    const int nDelimiter = m_strRemaining.FindOneOf(m_strDelimiters);
    if (nDelimiter < 0)
    {
        AfxMessageBox("Internal error: a list of formats was split past its end.", MB_OK | MB_ICONSTOP);
        return CString();
    }
    CString strToken = m_strRemaining.Left(nDelimiter);
    m_strRemaining = m_strRemaining.Mid(nDelimiter + 1);
    if (!HasDelimiter())
        m_bLastToken = 1;
    return strToken;
}
