// The test programs' entry point: D3DX is bound first, as the programs
// themselves do at their start, so a test that calls a D3DX function
// first in its process sees what the programs see.
#include <gtest/gtest.h>

#include <cstdio>

#include "render/d3dx_runtime.h"

int main(int argc, char** argv)
{
    if (!D3dxRuntimePresent()) {
        std::fprintf(stderr, "d3dx9_43.dll does not load\n");
        return 2;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
