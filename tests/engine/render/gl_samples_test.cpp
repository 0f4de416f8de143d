// Multisampling as the window gets it on this machine's software rasteriser: none by default,
// 4x when asked outright — and then edges come out smoothed, screenshots included.
#include "gl_fixture.h"

namespace rtest {
namespace {

// Grey levels strictly between the black ground and a white slanted bar: smoothed edge pixels.
int blendedPixels(eng::GlfwPlatform& window, eng::World& w) {
  eng::GameObject& cam = w.createObject("Camera");
  cam.transform().setPosition({0, 0, -5});
  cam.addComponent<eng::Camera>()->fieldOfView = 40;
  auto* bg = w.createObject("Background").addComponent<eng::Background>();
  bg->top = bg->bottom = {0, 0, 0, 1};
  eng::GameObject& bar = w.createObject("Bar");
  bar.transform().setEulerAngles({0, 0, 17});
  bar.addComponent<eng::MeshRenderer>(eng::MeshCache::instance().box({.size = {3, 0.5f, 0.1f}}),
                                      eng::makeMaterial({.color = {1, 1, 1, 1}, .unlit = true}));
  window.frame();
  const eng::Image img = window.captureFrame();
  int blended = 0;
  for (std::size_t i = 0; i < img.rgba.size(); i += 4)
    if (img.rgba[i] > 40 && img.rgba[i] < 215) ++blended;
  return blended;
}

TEST_F(GlTest, ASoftwareRasteriserGetsNoMultisamplingUnlessAskedOutright) {
  if (!eng::isSoftwareRenderer(platform->device())) GTEST_SKIP() << "not a software rasteriser: " << platform->device();
  EXPECT_EQ(eng::WindowDesc{}.samples, 4) << "what a GPU gets";
  EXPECT_EQ(platform->samples(), 0) << platform->device();
  const int plain = blendedPixels(*platform, *world);

  eng::World forcedWorld;
  std::string error;
  auto forced = eng::GlfwPlatform::create(
      {.vsync = false, .limitFrameRate = false, .samples = 4, .softwareSamples = -1}, forcedWorld, &error);
  ASSERT_TRUE(forced) << error;
  EXPECT_EQ(forced->samples(), 4);
  EXPECT_EQ(forced->framebufferSize(), glm::ivec2(540, 960));
  const int smoothed = blendedPixels(*forced, forcedWorld);
  EXPECT_EQ(plain, 0) << "without multisampling an edge pixel is bar or ground";
  EXPECT_GT(smoothed, 500) << "the bar's long edges are smoothed";
  forced.reset();
}

}  // namespace
}  // namespace rtest
