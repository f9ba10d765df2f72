/*
 * Renders a chromatogram record as one SVG string, appended in drawing order. TraceSvg derives
 * page size and row layout from the options, picks the vertical scale, and writes the header,
 * title and legend. For each row it then draws a baseline, the row's first point number and one
 * polyline per present channel, and finally places the base-call letters from the peak positions.
 * Escape prepares user text for XML and Append formats numbers.
 */
#include "cli/TraceSvg.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "conversion/traces/TraceData.h"

namespace
{
const int kMargin = 30;       // left and right
const int kTitleHeight = 40;
const int kLetterBand = 30;   // base calls and their numbers above the curves
const int kRowGap = 16;

// A null values pointer marks a missing channel: the legend adds "(none)" and no polyline is drawn
// for it.
struct Channel
{
    const uint16_t* values;
    char letter;
    const char* colour;
};

// Text for SVG: XML specials as entities, bytes outside printable ASCII as
// numeric references of their Latin-1 value (control bytes as '?').
std::string Escape(std::string_view text)
{
    std::string out;
    for (unsigned char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else if (c >= 0xA0) {
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#x%X;", unsigned(c));
                out += ref;
            } else {
                out += '?';
            }
        }
    }
    return out;
}

const char* LetterColour(char base)
{
    switch (base) {
    case 'A': case 'a': return "#00a000";
    case 'C': case 'c': return "#0000e0";
    case 'G': case 'g': return "#000000";
    case 'T': case 't': return "#e00000";
    default: return "#808080";
    }
}

// printf-style append; every format used here fits the buffer.
template <class... Args>
void Append(std::string& out, const char* format, Args... args)
{
    char buffer[256];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length the whole result would have had, so this caps the append at what
    // fit; a negative return appends nothing.
    if (n > 0)
        out.append(buffer, std::min<size_t>(size_t(n), sizeof buffer - 1));
}
} // namespace

std::string TraceSvg(const TRACEDATA2& data, const std::string& title, const TraceSvgOptions& options)
{
    // Worked layout with the defaults: 2000 points at 800 per row gives 3 rows, a stride of 30 +
    // 150 + 16 = 196, width 60 + 800 × 1.25 = 1060 and height 40 + 3 × 196 = 628. No points still
    // gives one row.
    const int nPoints = std::max(0, int(data.m_nPoints));
    const int perRow = std::max(1, options.pointsPerRow);
    const int nRows = std::max(1, (nPoints + perRow - 1) / perRow);
    const double dx = options.pixelsPerPoint;
    const int rowStride = kLetterBand + options.rowHeight + kRowGap;
    const double width = 2 * kMargin + perRow * dx;
    const int height = kTitleHeight + nRows * rowStride;

    const Channel channels[4] = {{data.m_pTraceA, 'A', "#00a000"}, {data.m_pTraceC, 'C', "#0000e0"},
                                 {data.m_pTraceG, 'G', "#000000"}, {data.m_pTraceT, 'T', "#e00000"}};

    int scale = data.m_nMaxValue;
    // The fallback scans only the first nPoints values of each present channel; the floor of 1
    // keeps the divisions below from dividing by zero.
    if (scale <= 0 && nPoints > 0) {
        for (const Channel& ch : channels)
            if (ch.values)
                scale = std::max<int>(scale, *std::max_element(ch.values, ch.values + nPoints));
    }
    scale = std::max(scale, 1);

    std::string out;
    out.reserve(size_t(nPoints) * 4 * 12 + 4096);
    char head[512];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%d\" viewBox=\"0 0 %.0f %d\" "
                  "font-family=\"monospace\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
                  width, height, width, height);
    out += head;
    out += "<text x=\"" + std::to_string(kMargin) + "\" y=\"24\" font-size=\"16\">" + Escape(title) + "</text>\n";
    // Legend.
    double legendX = width - kMargin - 4 * 40;
    for (const Channel& ch : channels) {
        Append(out, "<text x=\"%.1f\" y=\"24\" font-size=\"14\"", legendX);
        out += std::string(" fill=\"") + ch.colour + "\">" + ch.letter + (ch.values ? "" : " (none)") + "</text>\n";
        legendX += 40;
    }
    if (nPoints == 0)
        out += "<text x=\"" + std::to_string(kMargin) + "\" y=\"" + std::to_string(kTitleHeight + kLetterBand + 20) +
               "\" font-size=\"14\" fill=\"#808080\">no trace data</text>\n";

    for (int row = 0; row < nRows && nPoints > 0; ++row) {
        const int first = row * perRow;
        const int last = std::min(nPoints, first + perRow);   // exclusive
        const double top = kTitleHeight + row * rowStride + kLetterBand;
        const double bottom = top + options.rowHeight;
        out += "<g>\n";
        Append(out, "<line x1=\"%d\" y1=\"%.1f\"", kMargin, bottom);
        Append(out, " x2=\"%.1f\" y2=\"%.1f\" stroke=\"#c0c0c0\"/>\n", kMargin + (last - first) * dx, bottom);
        Append(out, "<text x=\"%d\" y=\"%.1f\" font-size=\"9\" fill=\"#808080\">", kMargin, bottom + 11);
        // The label is the 1-based number of the row's first point.
        out += std::to_string(first + 1) + "</text>\n";
        for (const Channel& ch : channels) {
            if (!ch.values)
                continue;
            out += std::string("<polyline fill=\"none\" stroke-width=\"1\" stroke=\"") + ch.colour + "\" points=\"";
            for (int i = first; i < last; ++i) {
                // Clamping draws values above the scale at the top of the row. Example: scale
                // 1000, value 500 and row height 150 put the point 75 units above the baseline.
                const double v = std::min<double>(ch.values[i], scale);
                Append(out, "%.1f,%.1f ", kMargin + (i - first) * dx, bottom - v * options.rowHeight / scale);
            }
            out += "\"/>\n";
        }
        out += "</g>\n";
    }

    // Base calls above their peaks.
    if (data.m_pPeaks && nPoints > 0) {
        const std::string_view bases(data.m_strBases, size_t(data.m_strBases.GetLength()));
        for (size_t b = 0; b < bases.size(); ++b) {
            const int peak = data.m_pPeaks[b];
            if (peak >= nPoints)
                continue;
            // Example: peak 1700 with 800 points per row lands in row 2 at x = 30 + 100 × 1.25 =
            // 155.
            const int row = peak / perRow;
            const double x = kMargin + (peak - row * perRow) * dx;
            const double top = kTitleHeight + row * rowStride + kLetterBand;
            Append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"11\" text-anchor=\"middle\"", x, top - 4);
            out += std::string(" fill=\"") + LetterColour(bases[b]) + "\">" + Escape(bases.substr(b, 1)) + "</text>\n";
            // Base numbers are 1-based, so the labels read 10, 20 and so on, set above their
            // letters.
            if ((b + 1) % 10 == 0) {
                Append(out, "<text x=\"%.1f\" y=\"%.1f\" font-size=\"8\" text-anchor=\"middle\" fill=\"#808080\">", x,
                       top - 17);
                out += std::to_string(b + 1) + "</text>\n";
            }
        }
    }
    out += "</svg>\n";
    return out;
}
