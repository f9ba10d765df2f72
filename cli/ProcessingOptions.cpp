#include "cli/ProcessingOptions.h"

// No processing options yet: the settings stored in the profile apply.
void AddProcessingOptions(CLI::App&)
{
}

int ApplyProcessingOptions()
{
    return 0;
}
