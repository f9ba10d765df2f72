#pragma once
// The command's user-interface back end: the headless one, plus
//  - every message box printed on standard error as "caption: text";
//  - progress windows drawn as one line on a terminal:
//      Reading file x.gb [42%] [################--------------------]  42%
//    redrawn in place while the window changes (when the percentage moves,
//    else at most ten times a second) and erased when it hides.
// A progress window is any visible popup whose children are a progress bar
// (id 12), a text (id 11) and a Cancel button (id 10), so the conversion
// library's own copy of the window is drawn as well as hvu's.

#include "platform/afx.h"

#include <chrono>
#include <functional>
#include <string>

class CliBackend : public HeadlessBackend
{
public:
    // `write` receives the bytes for standard error; `bDrawProgress` switches
    // the progress line on (the command passes isatty(2)); `nColumns` is the
    // terminal's width.
    CliBackend(std::function<void(const std::string&)> write, bool bDrawProgress, int nColumns);

    void WindowChanged(CWnd& wnd) override;
    void WindowDestroyed(CWnd& wnd) override;

    // The line drawn for a progress window, `nColumns` wide at most; empty
    // when `wnd` is not a visible progress window. *pnPercent receives the
    // percentage shown.
    static std::string RenderProgressLine(const CWnd& wnd, int nColumns, int* pnPercent = nullptr);

    // `text` with control bytes other than line feed and tab as \xNN.
    static std::string EscapeControls(const std::string& text);

private:
    void PrintMessageBox(const MessageBoxRecord& box);
    void EraseLine();

    std::function<void(const std::string&)> m_write;
    bool m_bDrawProgress;
    int m_nColumns;
    std::string m_strLine;  // what the terminal shows now
    int m_nPercent = -1;    // the percentage in it
    std::chrono::steady_clock::time_point m_lastDraw;
};
