#pragma once
// A chromatogram: the four channels of a trace file drawn as curves (G black,
// A green, T red, C blue, the usual colours), the base calls above them at
// their peak positions with their numbers. Zoom changes the horizontal scale;
// the view sits in a scroll area.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class ChromatogramView : public QWidget {
public:
    explicit ChromatogramView(QWidget* pParent = nullptr);

    struct Trace {
        std::vector<uint16_t> channels[4];  // G, A, T, C
        QString strBases;
        std::vector<uint16_t> peaks;        // one per base
        int nMaxValue = 0;
    };
    void SetTrace(Trace trace);
    const Trace& GetTrace() const { return m_trace; }
    bool IsEmpty() const { return m_trace.channels[0].empty(); }

    // Horizontal pixels per sample point, 0.25 to 8.
    void SetZoom(double dZoom);
    double Zoom() const { return m_dZoom; }
    void ZoomIn() { SetZoom(m_dZoom * 1.5); }
    void ZoomOut() { SetZoom(m_dZoom / 1.5); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void wheelEvent(QWheelEvent* pEvent) override;

private:
    void Resize();

    Trace m_trace;
    double m_dZoom = 2.0;
};
