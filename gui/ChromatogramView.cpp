/*
 * Paints a trace as four polylines with the base calls above them, and keeps the widget's size
 * equal to the sample count times the zoom so that the enclosing scroll area has something to
 * scroll. SetTrace and SetZoom both resize first and then ask for a repaint. paintEvent draws only
 * the samples and bases under the exposed rectangle, and Ctrl with the wheel zooms by a factor of
 * 1.5.
 */
#include "ChromatogramView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace {

// Indexed in G, A, T, C order to match the channel array, so channel c and base kChannelBases[c]
// share a colour.
const QColor kChannelColours[4] = {QColor(0, 0, 0), QColor(0, 150, 0), QColor(210, 0, 0), QColor(0, 0, 220)};
const char kChannelBases[4] = {'G', 'A', 'T', 'C'};
constexpr int kHeight = 260;
constexpr int kBaseRow = 34;  // the band above the curves for calls and numbers

QColor BaseColour(QChar c)
{
    for (int i = 0; i < 4; ++i)
        if (c.toUpper() == QChar(kChannelBases[i]))
            return kChannelColours[i];
    // Any letter other than G, A, T or C (N, for example) is drawn grey.
    return QColor(120, 120, 120);
}

}  // namespace

ChromatogramView::ChromatogramView(QWidget* pParent) : QWidget(pParent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    Resize();
}

void ChromatogramView::SetTrace(Trace trace)
{
    m_trace = std::move(trace);
    // A maximum of zero or less is derived from the largest sample in all channels; if every
    // sample is zero it stays 0 and paintEvent falls back to a scale of 1.0.
    if (m_trace.nMaxValue <= 0)
        for (const auto& ch : m_trace.channels)
            for (uint16_t v : ch)
                m_trace.nMaxValue = std::max<int>(m_trace.nMaxValue, v);
    Resize();
    update();
}

void ChromatogramView::SetZoom(double dZoom)
{
    m_dZoom = std::clamp(dZoom, 0.25, 8.0);
    Resize();
    update();
}

QSize ChromatogramView::sizeHint() const
{
    // The width follows the sample count, e.g. 1000 points at zoom 2.0 give 2000 pixels, never
    // below 200; the height is fixed.
    return QSize(std::max(200, static_cast<int>(m_trace.channels[0].size() * m_dZoom)), kHeight);
}

void ChromatogramView::Resize()
{
    // The minimum size is set as well, so the scroll area cannot shrink the view below its full
    // width.
    setMinimumSize(sizeHint());
    resize(sizeHint());
}

void ChromatogramView::paintEvent(QPaintEvent* pEvent)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const size_t nPoints = m_trace.channels[0].size();
    if (nPoints == 0)
    {
        p.drawText(rect(), Qt::AlignCenter, "No trace data");
        return;
    }
    const int nTop = kBaseRow + 4;
    const int nBottom = height() - 6;
    const double dScale = m_trace.nMaxValue > 0 ? double(nBottom - nTop) / m_trace.nMaxValue : 1.0;
    const QRect area = pEvent->rect();
    // Exposed pixels are turned into sample indexes with two points of slack on the left and three
    // on the right, so segments crossing the edges are still drawn; e.g. left 100 at zoom 2 starts
    // at sample 48.
    const size_t nFirst = static_cast<size_t>(std::max(0.0, area.left() / m_dZoom - 2));
    const size_t nLast = std::min(nPoints, static_cast<size_t>(area.right() / m_dZoom + 3));

    for (int c = 0; c < 4; ++c)
    {
        const auto& ch = m_trace.channels[c];
        // A channel shorter than the range is skipped rather than read past its end.
        if (ch.size() < nLast || nFirst >= nLast)
            continue;
        QPainterPath path;
        for (size_t i = nFirst; i < nLast; ++i)
        {
            // y grows downward, so values are subtracted from the bottom; the clamp keeps peaks
            // out of the base row.
            const QPointF pt(i * m_dZoom, nBottom - std::min<double>(ch[i] * dScale, nBottom - nTop));
            if (i == nFirst)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(kChannelColours[c], 1.2));
        p.drawPath(path);
    }

    QFont font = p.font();
    font.setFamily("Monospace");
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    p.setFont(font);
    // Only bases that have a peak position are drawn.
    const int nBases = std::min<int>(m_trace.strBases.size(), static_cast<int>(m_trace.peaks.size()));
    for (int b = 0; b < nBases; ++b)
    {
        const double x = m_trace.peaks[b] * m_dZoom;
        // The 20 pixels of slack let letters and numbers that straddle the exposed edge be drawn.
        if (x < area.left() - 20 || x > area.right() + 20)
            continue;
        const QChar base = m_trace.strBases[b];
        p.setPen(BaseColour(base));
        p.drawText(QRectF(x - 6, kBaseRow - 16, 12, 16), Qt::AlignCenter, QString(base));
        // Every tenth base is numbered from 1, so b = 9 is labelled 10.
        if ((b + 1) % 10 == 0)
        {
            p.setPen(QColor(90, 90, 90));
            p.drawText(QRectF(x - 20, 0, 40, 14), Qt::AlignCenter, QString::number(b + 1));
        }
    }
}

void ChromatogramView::wheelEvent(QWheelEvent* pEvent)
{
    if (pEvent->modifiers() & Qt::ControlModifier)
    {
        if (pEvent->angleDelta().y() > 0)
            ZoomIn();
        else if (pEvent->angleDelta().y() < 0)
            ZoomOut();
        pEvent->accept();
        return;
    }
    // Without Ctrl the wheel event is passed on, so the scroll area scrolls.
    QWidget::wheelEvent(pEvent);
}
