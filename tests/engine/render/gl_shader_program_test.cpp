// Programs built in two halves, as the renderer starts all of them before it asks about any:
// what links works, and what does not says which program and which stage failed.
#include "engine/render/gles3/shader_program.h"
#include "gl_fixture.h"

namespace rtest {
namespace {

constexpr const char* kVersion = "#version 300 es\nprecision mediump float;\n";
constexpr const char* kVertex =
    "layout(location = 0) in vec2 aPos;\nout vec2 vUv;\n"
    "void main() { vUv = aPos; gl_Position = vec4(aPos, 0.0, 1.0); }\n";
constexpr const char* kFragment = "in vec2 vUv;\nout vec4 oColor;\nvoid main() { oColor = vec4(vUv, 0.0, 1.0); }\n";

struct BuildCase {
  const char* name;
  const char* vertex;
  const char* fragment;
  const char* error;  // how the message starts; nullptr: it links
};

class ShaderProgramTest : public GlTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(ShaderProgramTest, FinishSaysWhetherItLinkedAndWhatFailed) {
  const BuildCase& c = GetParam();
  eng::gles3::ShaderProgram program;
  program.start(c.name, c.vertex, c.fragment, kVersion);
  std::string error;
  const bool linked = program.finish(error);
  if (!c.error) {
    EXPECT_TRUE(linked) << error;
    EXPECT_NE(program.id(), 0u);
  } else {
    EXPECT_FALSE(linked);
    EXPECT_EQ(program.id(), 0u) << "a failed program is let go";
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  EXPECT_EQ(program.finish(error), linked) << "asked again, the same answer";
  program.release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShaderProgramTest,
    ::testing::Values(BuildCase{"good", kVertex, kFragment, nullptr},
                      BuildCase{"bad vertex", "void main() { gl_Position = nope; }\n", kFragment,
                                "bad vertex: vertex shader: "},
                      BuildCase{"bad fragment", kVertex, "out vec4 oColor;\nvoid main() { oColor = nope; }\n",
                                "bad fragment: fragment shader: "},
                      // Each compiles; the fragment reads what the vertex stage never writes.
                      BuildCase{"mismatch", kVertex,
                                "in vec3 vNormal;\nout vec4 oColor;\nvoid main() { oColor = vec4(vNormal, 1.0); }\n",
                                "mismatch: link: "}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(GlTest, ProgramsStartedTogetherAllLinkWhicheverFinishesFirst) {
  eng::gles3::ShaderProgram programs[3];
  for (auto& p : programs) p.start("together", kVertex, kFragment, kVersion);
  std::string error;
  for (int i = 2; i >= 0; --i) EXPECT_TRUE(programs[i].finish(error)) << i << ": " << error;
  for (auto& p : programs) {
    EXPECT_NE(p.id(), 0u);
    p.release();
  }
}

}  // namespace
}  // namespace rtest
