#include "ProcessingTest.h"

#include "conversion/Seqio.h"

namespace
{
// The library's dialogs and strings are registered once for the whole test
// program, as a host does at start-up.
class ResourcesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InitTesselonDll(); }
};
const auto* const s_resources = ::testing::AddGlobalTestEnvironment(new ResourcesEnvironment);
}  // namespace
