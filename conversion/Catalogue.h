#pragma once
// The fixed format catalogue, one constant row per format index.
#include "conversion/Seqio.h"

extern const _formatInfo g_seqioCatalogue[SEQIO_FORMAT_COUNT];
