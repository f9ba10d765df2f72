// Fuzz target: arbitrary bytes as CFontHandler's stored font record (a
// profile value may hold anything): decoding round-trips, and loading always
// ends with a font whose face name is terminated.
#include <cstring>

#include "platform/afx.h"
#include "utilities/CFontHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LOGFONT lf{};
    if (CFontHandler::DecodeLogFont(data, static_cast<UINT>(size), lf))
    {
        BYTE back[60];
        CFontHandler::EncodeLogFont(lf, back);
        if (std::memcmp(back, data, sizeof back) != 0)
            __builtin_trap();
    }
    static CWinApp app("FuzzFont");
    app.WriteProfileBinary("Settings", "Font", const_cast<BYTE*>(data), static_cast<UINT>(size));
    CFontHandler handler;
    handler.GetLogFont(&lf);
    if (!std::memchr(lf.lfFaceName, 0, LF_FACESIZE))
        __builtin_trap();
    return 0;
}
