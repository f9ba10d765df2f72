/*
 * Registers the library's resource text with the application under the name "hvu".
 */
#include "utilities/HvuInit.h"

#include "platform/afx.h"

const char* hvu_resource_text();

void InitHvuDll()
{
    AfxRegisterResources(hvu_resource_text(), "hvu");
}
