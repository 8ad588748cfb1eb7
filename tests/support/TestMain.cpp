// The test programs' entry point: GoogleTest with the suite's own rules installed.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/TestRules.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // The run keeps the user's files in a folder of its own: a test that names no folder of its
    // own never reads or writes the real user's labour prices, settings or masters.
    const kiv::test::ScopedDataHome userData;
    kiv::test::installTestRules();
    const int result = RUN_ALL_TESTS();
    kiv::test::testsFinished();
    return result;
}
