#pragma once
// A chromatogram as an SVG picture: the four channels in their usual colours
// (A green, C blue, G black, T red), each base call above its peak with its
// number every tenth base, wrapped into rows of a fixed number of sample
// points so that a trace of several thousand points reads like a page.
//
// The vertical scale is the record's maximum value (the largest value outside
// the last 100 points), or the largest value of all points when that is 0;
// values above it are drawn at the top of their row.

#include <string>

struct TRACEDATA2;

struct TraceSvgOptions
{
    int pointsPerRow = 800;   // sample points in one row
    double pixelsPerPoint = 1.25;
    int rowHeight = 150;      // height of the curves of one row
};

// The picture as SVG text. `title` is shown at the top (escaped as needed).
std::string TraceSvg(const TRACEDATA2& data, const std::string& title, const TraceSvgOptions& options = {});
