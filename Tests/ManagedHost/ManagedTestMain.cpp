// The main of every managed test suite: the host starts once around all of
// the suite's tests. The build passes the data folder and the assembly names
// (separated by ';').
#include <gtest/gtest.h>

#include <sstream>

#include "Tests/ManagedHost/ManagedTestHost.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::vector<std::string> assemblies;
    std::stringstream names(ARDYN_MANAGED_TEST_ASSEMBLIES);
    for (std::string name; std::getline(names, name, ';');)
        assemblies.push_back(name);
    if (!ManagedTestHost::Start(ARDYN_MANAGED_TEST_DATA_FOLDER, assemblies))
    {
        ManagedTestHost::Stop();
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    ManagedTestHost::Stop();
    return result;
}
