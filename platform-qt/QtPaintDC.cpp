// QtPaintDC: CDC drawing on a QPainter.
#include "platform-qt/QtPaintDC.h"

#include <QFontMetrics>

#include "platform-qt/QtBackend.h"

QtPaintDC::QtPaintDC(QPainter& painter, const QFont& defaultFont)
    : m_painter(painter), m_defaultFont(defaultFont), m_font(defaultFont)
{
    // The painter gets the font at once, so text drawn before any SelectObject uses the same font
    // that GetTextExtent measures with m_font.
    m_painter.setFont(m_font);
}

QColor QtPaintDC::Colour(COLORREF cr)
{
    // Only red, green and blue are taken from the COLORREF; the QColor is fully opaque.
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

CFont* QtPaintDC::SelectObject(CFont* pFont)
{
    // The base CDC keeps its own record of the selection and supplies the previous font; the Qt
    // font is derived separately, falling back to the default font when pFont is null or
    // GetLogFont fails.
    CFont* old = CDC::SelectObject(pFont);
    LOGFONT lf{};
    if (pFont && pFont->GetLogFont(&lf))
        m_font = QtBackend::FontFromLogFont(lf);
    else
        m_font = m_defaultFont;
    m_painter.setFont(m_font);
    return old;
}

CSize QtPaintDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    const QFontMetrics fm(m_font);
    // Null or empty text still reports the line height, so a caller measuring nothing gets width 0
    // and a usable height.
    if (!lpszString || nCount <= 0)
        return CSize(0, fm.height());
    // Exactly nCount bytes are read as Latin-1, not up to a terminator.
    return CSize(fm.horizontalAdvance(QString::fromLatin1(lpszString, nCount)), fm.height());
}

BOOL QtPaintDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    if (!lpszString || nCount <= 0)
        return TRUE;
    const QString text = QString::fromLatin1(lpszString, nCount);
    const QFontMetrics fm(m_font);
    // In OPAQUE mode the background box uses the same metrics as the text, so it covers exactly
    // the advance width and the line height.
    if (m_nBkMode == OPAQUE)
        m_painter.fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), Colour(m_crBk));
    m_painter.setPen(Colour(m_crText));
    // TextOut's y is the top of the text cell while drawText takes a baseline, so the ascent is
    // added: y 10 with ascent 11 draws on baseline 21.
    m_painter.drawText(QPoint(x, y + fm.ascent()), text);
    return TRUE;
}

void QtPaintDC::FillSolidRect(LPCRECT lpRect, COLORREF cr)
{
    CDC::FillSolidRect(lpRect, cr);
    // RECT's right and bottom are exclusive and a two-point QRect is inclusive, hence the -1:
    // (0,0,10,5) fills 10 x 5 pixels.
    if (lpRect)
        m_painter.fillRect(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)),
                           Colour(cr));
}

void QtPaintDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    // Only the brush's colour is used; a null rectangle or brush draws nothing.
    if (lpRect && pBrush)
        m_painter.fillRect(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)),
                           Colour(pBrush->GetColor()));
}

QPen QtPaintDC::CurrentPen() const
{
    // No pen selected draws 1 pixel black; widths below 1 become 1, and styles other than null,
    // dash and dot draw solid.
    if (!m_pPen)
        return QPen(Qt::black, 1);
    if (m_pPen->GetStyle() == PS_NULL)
        return QPen(Qt::NoPen);
    QPen pen(Colour(m_pPen->GetColor()), std::max(1, m_pPen->GetWidth()));
    if (m_pPen->GetStyle() == PS_DASH)
        pen.setStyle(Qt::DashLine);
    else if (m_pPen->GetStyle() == PS_DOT)
        pen.setStyle(Qt::DotLine);
    return pen;
}

BOOL QtPaintDC::LineTo(int x, int y)
{
    // The start point is read before the base call, which runs first for CDC's own bookkeeping.
    const CPoint from = m_ptCurrent;
    CDC::LineTo(x, y);
    m_painter.setPen(CurrentPen());
    m_painter.drawLine(QPoint(from.x, from.y), QPoint(x, y));
    return TRUE;
}

BOOL QtPaintDC::Rectangle(LPCRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    const QRect r(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    m_painter.fillRect(r, m_pBrush ? Colour(m_pBrush->GetColor()) : QColor(Qt::white));
    m_painter.setPen(CurrentPen());
    // A 1-pixel pen's drawRect covers one pixel more to the right and below, so shrinking by one
    // keeps the outline on the edges of the filled r.
    m_painter.drawRect(r.adjusted(0, 0, -1, -1));
    return TRUE;
}
