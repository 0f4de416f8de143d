// Window tests: one private Xvfb for the suite, a fresh world and 540x960 window per test,
// and helpers to build small scenes and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/platform/glfw/glfw_platform.h"
#include "engine/platform/glfw/virtual_display.h"
#include "engine/render/render.h"

namespace rtest {

class GlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // One frame run, then the picture read back (rows top to bottom).
  eng::Image draw();
  // Colour at pixel (x, y), origin top-left, channels 0..1.
  static glm::vec4 pixel(const eng::Image& img, int x, int y);
  static float luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

  eng::Camera* addCamera(const glm::vec3& position, const glm::vec3& target, float fov = 40.0f);
  eng::MeshRenderer* addMesh(const char* name, eng::MeshPtr mesh, eng::MaterialPtr material, const glm::vec3& position);
  eng::Background* addGradient(const glm::vec4& top, const glm::vec4& bottom);

  static std::unique_ptr<eng::VirtualDisplay> display_;
  std::unique_ptr<eng::World> world;
  std::unique_ptr<eng::GlfwPlatform> platform;
};

::testing::AssertionResult colorNear(const glm::vec4& actual, const glm::vec3& expected, float tolerance);

}  // namespace rtest
