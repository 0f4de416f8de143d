// Rings in the tower are drawn without the faces nothing sees from the play camera, and get
// them back as soon as something could: when a ring comes to the top, turns, or breaks loose.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.h"
#include "game/play/game_play.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Area of the faces that look up: what the camera above pays for.
float TopArea(const eng::Mesh& m) {
  float area = 0;
  const auto& v = m.vertices();
  const auto& ix = m.indices();
  for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
    const glm::vec3 n =
        glm::cross(v[ix[i + 1]].position - v[ix[i]].position, v[ix[i + 2]].position - v[ix[i]].position);
    if (n.y > 0.9f * glm::length(n)) area += 0.5f * glm::length(n);
  }
  return area;
}
float TopArea(const RingPiece& p) { return TopArea(*p.renderer->mesh()); }

bool AllStanding(const PlatformObj& ring) {
  if (ring.faces != RingFaces::Standing) return false;
  for (const RingPiece& p : ring.pieces)
    if (p.renderer->mesh() != p.standing || !p.renderer->enabled()) return false;
  return !(ring.joinedSolid && ring.joinedSolid->enabled());
}

class TowerFaces : public test::GameFixture {
 protected:
  GamePlay& Play() { return *GamePlay::Instance; }
  const std::vector<PlatformObj*>& Tiers() { return Play().GetTierList(); }
};

TEST_F(TowerFaces, TheTopRingStandsWholeTheOneUnderItShowsWhatItsGlassLetsThrough) {
  StartScene("Level");
  const std::size_t n = Tiers().size();
  ASSERT_GE(n, 8u);
  EXPECT_TRUE(AllStanding(*Tiers().back()));
  const PlatformObj& second = *Tiers()[n - 2];
  EXPECT_EQ(second.faces, RingFaces::UnderTop);
  float drawn = 0, standing = 0;
  for (const RingPiece& p : second.pieces) {
    EXPECT_TRUE(p.renderer->enabled());
    EXPECT_EQ(p.renderer->mesh(), p.underTop);
    drawn += TopArea(p);
    standing += TopArea(*p.standing);
    EXPECT_LT(p.standing->triangleCount(), p.whole->triangleCount()) << "no inner wall or bottom";
  }
  EXPECT_LT(drawn, standing);
}

// Deeper rings go out as two joined meshes, with less of their tops than under the top ring.
TEST_F(TowerFaces, DeeperRingsAreDrawnJoined) {
  StartScene("Level");
  const std::size_t n = Tiers().size();
  for (std::size_t i = 0; i + 2 < n; ++i) {
    const PlatformObj& ring = *Tiers()[i];
    EXPECT_EQ(ring.faces, RingFaces::UnderDeep) << "ring " << i;
    ASSERT_TRUE(ring.joinedSolid && ring.joinedGlass) << "ring " << i;
    EXPECT_TRUE(ring.joinedSolid->enabled() && ring.joinedGlass->enabled());
    float deep = 0, underTop = 0;
    for (const RingPiece& p : ring.pieces) {
      EXPECT_FALSE(p.renderer->enabled());
      deep += TopArea(*p.underDeep);
      underTop += TopArea(*p.underTop);
    }
    EXPECT_LE(deep, underTop + 1e-4f);
    EXPECT_NEAR(TopArea(*ring.joinedSolid->mesh()) + TopArea(*ring.joinedGlass->mesh()), deep, 1e-2f);
    for (const eng::MeshRenderer* pole : ring.poleParts) EXPECT_FALSE(pole->enabled()) << "joined into the solid";
  }
}

TEST_F(TowerFaces, ABrokenRingFliesWholeAndTheNextOneStandsWhole) {
  StartScene("Level");
  PlatformObj* top = Tiers().back();
  PlatformObj* next = Tiers()[Tiers().size() - 2];
  std::vector<RingPiece> flying;
  for (const RingPiece& p : top->pieces)
    if (!p.glass) flying.push_back(p);
  top->Clear();
  Play().NormalUp();
  ASSERT_EQ(Tiers().back(), next);
  EXPECT_TRUE(AllStanding(*next));
  EXPECT_EQ(Tiers()[Tiers().size() - 2]->faces, RingFaces::UnderTop);
  for (const RingPiece& p : flying) {
    EXPECT_EQ(p.renderer->mesh(), p.whole);
    EXPECT_TRUE(p.renderer->enabled());
  }
}

TEST_F(TowerFaces, TurningRingsAndTheRingUnderThemStandWhole) {
  StartScene("Level");
  // Two perfect passes; the third in a row turns six rings, the one broken among them.
  for (int pass = 0; pass < 2; ++pass) {
    Tiers().back()->Clear();
    Play().PerfectUp();
  }
  ASSERT_EQ(Play().GetPerfectCombo(), 2);
  const std::size_t n = Tiers().size();
  ASSERT_GE(n, 9u);
  PlatformObj* top = Tiers().back();
  top->Clear();
  Play().PerfectUp();
  ASSERT_EQ(Tiers().size(), n - 1);
  for (std::size_t i = n - 7; i < n - 1; ++i) EXPECT_TRUE(AllStanding(*Tiers()[i])) << "ring " << i;
  EXPECT_EQ(Tiers()[n - 8]->faces, RingFaces::UnderTop);
  EXPECT_EQ(Tiers()[n - 9]->faces, RingFaces::UnderDeep) << "the rest still lie as they did";
}

}  // namespace
}  // namespace rf
