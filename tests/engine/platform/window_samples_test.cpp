// Multisampling by device: CPU rasterisers get the software sample count, GPUs what was asked.
#include <gtest/gtest.h>

#include "engine/platform/glfw/glfw_platform.h"

namespace {

// Two table-driven suites feed GL renderer strings to two functions of the platform layer. The
// first checks isSoftwareRenderer by itself; the second fills a WindowDesc from its row and checks
// the count that samplesFor picks for that renderer. The strings are plain literals and no window
// is opened here, so a new device is covered by adding a row.
struct DeviceCase {
  const char* name;
  const char* renderer;  // GL_RENDERER as drivers and browsers report it
  bool software;
};

class Device : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(Device, IsToldApartByItsRendererString) {
  EXPECT_EQ(eng::isSoftwareRenderer(GetParam().renderer), GetParam().software) << GetParam().renderer;
}

// A row name becomes part of the test's name, so it has to be unique and made of letters and
// digits. The llvmpipe and AMD strings both contain "LLVM 15.0.6" yet differ in the answer, so
// that word alone cannot decide.
INSTANTIATE_TEST_SUITE_P(
    Platform, Device,
    ::testing::Values(
        DeviceCase{"llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true}, DeviceCase{"softpipe", "softpipe", true},
        DeviceCase{"swiftshaderAngle",
                   "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)",
                   true},
        DeviceCase{"swiftshaderUpper", "Google SwiftShader", true},
        DeviceCase{"appleSoftware", "Apple Software Renderer", true},
        DeviceCase{"windowsBasic", "Microsoft Basic Render Driver", true},
        DeviceCase{"intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        DeviceCase{"amd", "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        DeviceCase{"angleNvidia", "ANGLE (NVIDIA, NVIDIA GeForce GTX 1650 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        DeviceCase{"adreno", "Adreno (TM) 640", false}, DeviceCase{"maskedWebGl", "WebKit WebGL", false},
        DeviceCase{"unknown", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct SamplesCase {
  const char* name;
  // The count asked for, and the ceiling on it for software renderers.
  int samples, softwareSamples;
  const char* renderer;
  int expected;
};

class Samples : public ::testing::TestWithParam<SamplesCase> {};

TEST_P(Samples, FollowTheDevice) {
  eng::WindowDesc desc;
  desc.samples = GetParam().samples;
  desc.softwareSamples = GetParam().softwareSamples;
  EXPECT_EQ(eng::samplesFor(desc, GetParam().renderer), GetParam().expected);
}

// On software the smaller of the two counts wins: 4 asked with a ceiling of 2 gives 2, and 2 asked
// with a ceiling of 4 gives 2. A ceiling of -1 lifts the limit.
INSTANTIATE_TEST_SUITE_P(Platform, Samples,
                         ::testing::Values(SamplesCase{"gpuKeepsWhatWasAsked", 4, 0, "AMD Radeon RX 6600", 4},
                                           SamplesCase{"softwareDropsToItsOwn", 4, 0,
                                                       "llvmpipe (LLVM 15.0.6, 256 bits)", 0},
                                           SamplesCase{"softwareMayKeepTwo", 4, 2, "SwiftShader Device", 2},
                                           SamplesCase{"softwareNeverGetsMoreThanAsked", 2, 4, "llvmpipe", 2},
                                           SamplesCase{"noLimitWhenToldSo", 4, -1, "llvmpipe", 4},
                                           SamplesCase{"noneAskedNoneGiven", 0, 0, "Adreno (TM) 640", 0},
                                           SamplesCase{"negativeMeansNone", -2, -1, "llvmpipe", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
