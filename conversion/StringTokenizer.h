#pragma once
// StringTokenizer: splits a text at delimiter characters (a single space for
// the format lists stored in the profile).
//
// It answers "more" while the remaining text still holds a delimiter, and
// once more for the piece after the last delimiter. A text without any
// delimiter therefore yields no piece at all, and a trailing delimiter
// yields a last, empty piece. Asking for a piece when there is none is a
// caller error: it shows an internal-error message and answers an empty text.
#include "platform/afx.h"

class StringTokenizer
{
public:
    explicit StringTokenizer(const CString& strText);

    virtual CString NextToken();
    virtual int HasMoreTokens();
    virtual ~StringTokenizer();

    CString m_strText;
    CString m_strRemaining;
    CString m_strDelimiters;
    int m_bStarted;
    int m_bLastToken;

private:
    int HasDelimiter() const;
};
