// Window test fixture.
#include "gl_fixture.h"

#include <glm/gtc/quaternion.hpp>

#include "tests/support/gl_driver.h"

namespace rtest {

// Brings the window up in stages, display, then world, then the platform built on that world, and
// checks each stage before a test body runs. After that draw() runs a frame and copies it back,
// and pixel() and colorNear() turn the copy into assertions. The add helpers return pointers into
// the current world, so a test must not keep them past TearDown.
std::unique_ptr<eng::VirtualDisplay> GlTest::display_;

void GlTest::SetUpTestSuite() {
  // Without Xvfb nothing fails here; SetUp skips the tests one by one instead.
  if (display_ || !eng::VirtualDisplay::available()) return;
  rf::test::KeepGlDriverLoaded();
  std::string error;
  display_ = eng::VirtualDisplay::start(1280, 1024, &error);
  // This records the error without stopping, and the assertion on display_ in SetUp then ends the
  // tests.
  if (!display_) ADD_FAILURE() << error;
}

void GlTest::TearDownTestSuite() { display_.reset(); }

void GlTest::SetUp() {
  if (!eng::VirtualDisplay::available()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
  ASSERT_TRUE(display_) << "no virtual display";
  world = std::make_unique<eng::World>();
  std::string error;
  platform = eng::GlfwPlatform::create({.vsync = false, .limitFrameRate = false}, *world, &error);
  ASSERT_TRUE(platform) << error;
  ASSERT_EQ(platform->framebufferSize(), glm::ivec2(540, 960));
}

void GlTest::TearDown() {
  // The platform was created on a reference to the world, so it goes first.
  platform.reset();
  world.reset();
}

eng::Image GlTest::draw() {
  platform->frame();
  return platform->captureFrame();
}

glm::vec4 GlTest::pixel(const eng::Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) {
    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the picture";
    return glm::vec4(-1.0f);
  }
  // Rows lie one after another, four bytes a pixel: (2, 1) in a 540-wide picture is pixel 542,
  // byte 2168.
  const std::uint8_t* p =
      &img.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) + static_cast<std::size_t>(x)) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

eng::Camera* GlTest::addCamera(const glm::vec3& position, const glm::vec3& target, float fov) {
  eng::GameObject& o = world->createObject("Camera");
  o.transform().setPosition(position);
  // The target must differ from the position and not lie straight above or below it, or the
  // rotation is undefined.
  o.transform().setRotation(glm::quatLookAtLH(glm::normalize(target - position), glm::vec3(0, 1, 0)));
  auto* cam = o.addComponent<eng::Camera>();
  cam->fieldOfView = fov;
  return cam;
}

eng::MeshRenderer* GlTest::addMesh(const char* name, eng::MeshPtr mesh, eng::MaterialPtr material,
                                   const glm::vec3& position) {
  eng::GameObject& o = world->createObject(name);
  o.transform().setPosition(position);
  return o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
}

eng::Background* GlTest::addGradient(const glm::vec4& top, const glm::vec4& bottom) {
  auto* bg = world->createObject("Background").addComponent<eng::Background>();
  bg->top = top;
  bg->bottom = bottom;
  return bg;
}

::testing::AssertionResult colorNear(const glm::vec4& actual, const glm::vec3& expected, float tolerance) {
  // Alpha is left out of the comparison.
  const glm::vec3 d = glm::abs(glm::vec3(actual) - expected);
  if (d.r <= tolerance && d.g <= tolerance && d.b <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), want ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ") +- "
                                       << tolerance;
}

}  // namespace rtest
