#pragma once
// QtPaintDC: the CDC that OnPaint receives from the Qt back end. It measures
// with real fonts (QFontMetrics) and draws with a QPainter.
#include <QFont>
#include <QPainter>

#include "platform/Gdi.h"
#include "platform-qt/PlatformQtExport.h"

class PLATFORM_QT_API QtPaintDC : public CDC {
public:
    // Draws with painter; text starts in defaultFont until a CFont is selected.
    QtPaintDC(QPainter& painter, const QFont& defaultFont);

    using CDC::SelectObject;
    CFont* SelectObject(CFont* pFont) override;
    CSize GetTextExtent(LPCTSTR lpszString, int nCount) const override;
    using CDC::TextOut;
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) override;
    void FillSolidRect(LPCRECT lpRect, COLORREF cr) override;
    void FillRect(LPCRECT lpRect, CBrush* pBrush) override;
    BOOL LineTo(int x, int y) override;
    BOOL Rectangle(LPCRECT lpRect) override;

    static QColor Colour(COLORREF cr);

private:
    QPen CurrentPen() const;

    QPainter& m_painter;
    QFont m_defaultFont;
    QFont m_font;
};
