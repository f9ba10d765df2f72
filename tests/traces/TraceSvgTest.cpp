// The chromatogram picture: what a reader of the SVG relies on.
#include <gtest/gtest.h>

#include <string>

#include "cli/TraceSvg.h"
#include "conversion/traces/TraceData.h"

namespace
{
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A record of `points` points with a ramp in every channel and one base
// every 10 points.
void Fill(TRACEDATA2& data, int points, const char* bases)
{
    data.m_nPoints = points;
    for (uint16_t** slot : {&data.m_pTraceG, &data.m_pTraceA, &data.m_pTraceT, &data.m_pTraceC}) {
        *slot = new uint16_t[points];
        for (int i = 0; i < points; ++i)
            (*slot)[i] = uint16_t(i);
    }
    data.m_strBases = bases;
    const int n = data.m_strBases.GetLength();
    data.m_pPeaks = new uint16_t[n];
    for (int i = 0; i < n; ++i)
        data.m_pPeaks[i] = uint16_t(5 + 10 * i);
    data.ComputeMaxValue();
}

TEST(TraceSvg, RowsChannelsAndBaseCalls)
{
    TRACEDATA2 data;
    Fill(data, 2000, "ACGTNACGTNACGTN");
    TraceSvgOptions options;
    options.pointsPerRow = 800;
    const std::string svg = TraceSvg(data, "run", options);
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(Count(svg, "<polyline"), 3u * 4u);           // 3 rows x 4 channels
    EXPECT_EQ(Count(svg, "font-size=\"11\""), 15u);        // one letter per base
    EXPECT_EQ(Count(svg, "stroke=\"#00a000\""), 3u);       // A in green
    EXPECT_EQ(Count(svg, "stroke=\"#e00000\""), 3u);       // T in red
    EXPECT_NE(svg.find(">10</text>"), std::string::npos);  // base numbers every ten
}

TEST(TraceSvg, OddRecordsStillDraw)
{
    TRACEDATA2 data;
    Fill(data, 150, "AC<&\x95");
    delete[] data.m_pTraceC;
    data.m_pTraceC = nullptr;
    data.m_pPeaks[1] = 60000;                 // past the last point: not drawn
    data.ComputeMaxValue();                   // 0: a channel is missing
    const std::string svg = TraceSvg(data, "a&b <c> \x95\x01");
    EXPECT_EQ(Count(svg, "<polyline"), 3u);
    EXPECT_NE(svg.find("C (none)"), std::string::npos);
    EXPECT_NE(svg.find("a&amp;b &lt;c&gt; ?\?"), std::string::npos);
    EXPECT_NE(svg.find(">&lt;</text>"), std::string::npos);
    EXPECT_NE(svg.find(">&amp;</text>"), std::string::npos);
    EXPECT_EQ(Count(svg, "font-size=\"11\""), 4u);
    EXPECT_EQ(svg.find("nan"), std::string::npos);    // scale taken from the values

    TRACEDATA2 empty;
    const std::string none = TraceSvg(empty, "empty");
    EXPECT_NE(none.find("no trace data"), std::string::npos);
    EXPECT_EQ(Count(none, "<polyline"), 0u);
}
} // namespace
