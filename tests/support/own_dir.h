// A folder of the running test's own under the build's test output, emptied on first use:
// tests run side by side, so none may write where another one does.
#pragma once

#include <filesystem>

namespace test_support {

// test-output/<suite>/<test> (parameterised names made safe for a path), with the forced
// loop set appended when SAGA_SIMD is set, since the render tests run once per set at once.
std::filesystem::path Own_Dir();

}  // namespace test_support
