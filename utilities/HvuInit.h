#pragma once
// Start-up of the utilities library.

#include "utilities/HvuExport.h"

// Puts the library's dialog templates and strings into the application's
// resource chain, after those registered before. The host calls it once
// before it uses any class of the library; each call registers once more.
HVU_API void InitHvuDll();
