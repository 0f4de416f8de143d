// The joined meshes of deep rings come from parts sorted once and kept for the process. Each
// must still be its own ring's: the same as its pieces joined and sorted afresh, in a level
// built after others have filled the store of parts, after rings above it break, and in the
// theme of the moment.
#include "game/tower/deep_ring_parts.h"

#include <gtest/gtest.h>

#include <tuple>

#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/color_set_library.h"
#include "game/tower/deep_ring_yaws.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// The ring's joined meshes as they would be made without any kept part: its pieces merged in
// the ring's frame, the pole behind the glass, sorted whole.
struct Fresh {
  eng::Mesh solid, glass;
};
Fresh JoinAfresh(const PlatformObj& ring, bool seenFromAbove) {
  float outer = 0;
  for (const RingPiece& p : ring.pieces) outer = std::max(outer, p.shape.outerRadius);
  std::vector<eng::MeshPart> solid, glass;
  for (const RingPiece& p : ring.pieces)
    (p.glass ? glass : solid).push_back({p.underDeep.get(), PlaceInRing(p.renderer->transform(), ring.transform())});
  std::vector<eng::MeshPart> poles;
  for (eng::MeshRenderer* pole : ring.poleParts)
    poles.push_back({pole == ring.poleParts[0] ? ring.poleUncapped.get() : pole->mesh().get(),
                     PlaceInRing(pole->transform(), ring.transform())});
  const eng::Mesh pole = PoleBehindGlass(eng::mergeMeshes(poles), glass);
  if (!pole.indices().empty()) solid.push_back({&pole, glm::mat4(1.0f)});
  auto sorted = [&](const std::vector<eng::MeshPart>& parts) {
    const eng::YawSortedPart whole = SortDeepRingPart(eng::mergeMeshes(parts), outer);
    const eng::YawSortedPart* list[] = {&whole};
    return JoinDeepRing(list, outer, seenFromAbove);
  };
  return {sorted(solid), sorted(glass)};
}

void ExpectSame(const eng::Mesh& want, const eng::Mesh& got) {
  ASSERT_EQ(want.vertices().size(), got.vertices().size());
  for (std::size_t i = 0; i < want.vertices().size(); ++i)
    ASSERT_EQ(want.vertices()[i].position, got.vertices()[i].position) << "vertex " << i;
  EXPECT_EQ(want.drawIndices(), got.drawIndices());
  for (int g = 0; g < want.yawSectors()->groupCount; ++g) {
    EXPECT_EQ(want.yawSectors()->groups[static_cast<std::size_t>(g)].start,
              got.yawSectors()->groups[static_cast<std::size_t>(g)].start);
    EXPECT_EQ(want.yawSectors()->groups[static_cast<std::size_t>(g)].halfSpan,
              got.yawSectors()->groups[static_cast<std::size_t>(g)].halfSpan);
    for (int k = 0; k < eng::YawSectors::kSectors; ++k) {
      const eng::SectorBounds& a =
          want.yawSectors()->groups[static_cast<std::size_t>(g)].bounds[static_cast<std::size_t>(k)];
      const eng::SectorBounds& b =
          got.yawSectors()->groups[static_cast<std::size_t>(g)].bounds[static_cast<std::size_t>(k)];
      EXPECT_EQ(std::tie(a.held, a.yawLo, a.yawHi, a.radiusLo, a.radiusHi, a.yLo, a.yHi),
                std::tie(b.held, b.yawLo, b.yawHi, b.radiusLo, b.radiusHi, b.yLo, b.yHi))
          << "group " << g << " sector " << k << "'s bounds";
    }
  }
}

class DeepRings : public test::GameFixture {
 protected:
  const std::vector<PlatformObj*>& Tiers() { return GamePlay::Instance->GetTierList(); }
  // Every ring still drawn joined matches its pieces joined afresh.
  void ExpectEveryJoinedRingIsItsOwn() {
    int joined = 0;
    for (std::size_t i = 0; i < Tiers().size(); ++i) {
      const PlatformObj& ring = *Tiers()[i];
      if (ring.faces != RingFaces::UnderDeep) continue;
      SCOPED_TRACE("ring " + std::to_string(i));
      ASSERT_TRUE(ring.joinedSolid && ring.joinedGlass);
      const bool seenFromAbove = ring.joinedSolid->mesh()->yawSectors()->groups[1].yaw.margin >= 180.0f;
      const Fresh fresh = JoinAfresh(ring, seenFromAbove);
      ExpectSame(fresh.solid, *ring.joinedSolid->mesh());
      ExpectSame(fresh.glass, *ring.joinedGlass->mesh());
      ++joined;
    }
    EXPECT_GT(joined, 0);
  }
};

// A deep ring's faces further in than its outer band come in two classes by whether every
// corner lies within kDeepRingCut, its tops and cut faces cut there: the inner ones hide under
// the rings above from more views, and are told apart by their own sectors' bounds.
TEST_F(DeepRings, FacesWithinTheCutHaveAClassOfTheirOwn) {
  StartScene("Level");
  std::size_t inner = 0, rest = 0;
  for (const PlatformObj* ring : Tiers()) {
    if (ring->faces != RingFaces::UnderDeep || !ring->joinedSolid->mesh()) continue;
    const eng::Mesh& m = *ring->joinedSolid->mesh();
    const eng::YawSectors& s = *m.yawSectors();
    ASSERT_EQ(s.groupCount, 4);
    for (int g = 1; g <= 2; ++g) {
      const eng::YawSectors::Group& group = s.groups[static_cast<std::size_t>(g)];
      for (std::uint32_t i = group.first; i < group.first + group.start[eng::YawSectors::kSectors]; i += 3) {
        float far = 0;
        for (std::uint32_t k = 0; k < 3; ++k) {
          const glm::vec3& p = m.vertices()[m.drawIndices()[i + k]].position;
          far = std::max(far, std::hypot(p.x, p.z));
        }
        if (g == 1) {
          EXPECT_LE(far, kDeepRingCut + 1e-3f);
          ++inner;
        } else {
          EXPECT_GT(far, kDeepRingCut);
          ++rest;
        }
      }
    }
  }
  EXPECT_GT(inner, 100u) << "the inner parts of tops and cut faces, and the pole";
  EXPECT_GT(rest, 100u);
}

// Levels one after another, each with rings of the same templates under other covers, and one
// built a second time, which finds every part it needs kept.
TEST_F(DeepRings, ALevelBuiltAfterOthersJoinsEachRingFromItsOwnParts) {
  DeepRingParts::Instance().clear();
  for (std::uint64_t s : {1u, 2u, 3u}) {
    seed = s;
    StartScene("Level");
    SCOPED_TRACE("seed " + std::to_string(s));
    ExpectEveryJoinedRingIsItsOwn();
  }
  const std::size_t kept = DeepRingParts::Instance().size();
  seed = 2;
  StartScene("Level");
  ExpectEveryJoinedRingIsItsOwn();
  EXPECT_EQ(DeepRingParts::Instance().size(), kept) << "the same rings under the same covers make no new parts";
}

// A ring meets the same cover again and again, level after level (its template under the same
// glass at the same yaws round it): what was kept for that cover is what the ring works out
// afresh, piece by piece, in every level of a run.
TEST_F(DeepRings, ARingUnderACoverMetBeforeShowsWhatThatCoverLeavesInView) {
  constexpr std::uint64_t kLevels = 24;
  auto shown = [&] {
    std::vector<eng::MeshPtr> meshes;
    for (const PlatformObj* ring : Tiers())
      for (const RingPiece& p : ring->pieces) meshes.insert(meshes.end(), {p.underTop, p.underDeep});
    return meshes;
  };
  std::vector<std::vector<eng::MeshPtr>> kept;
  DeepRingParts::Instance().clear();
  for (seed = 1; seed <= kLevels; ++seed) {
    StartScene("Level");
    kept.push_back(shown());
  }
  EXPECT_LT(DeepRingParts::Instance().covers(), kLevels * Tiers().size()) << "covers met again";
  for (seed = 1; seed <= kLevels; ++seed) {
    DeepRingParts::Instance().clear();
    StartScene("Level");
    EXPECT_EQ(shown(), kept[seed - 1]) << "seed " << seed;
  }
}

// As rings break from the top, the rings under them show more; those still deep keep the
// joined meshes of their own cover.
TEST_F(DeepRings, RingsThatStayDeepAsTheTopBreaksKeepTheirOwnJoinedMeshes) {
  StartScene("Level");
  const std::size_t n = Tiers().size();
  ASSERT_GE(n, 8u);
  for (int k = 0; k < 3; ++k) {
    Tiers().back()->Clear();
    GamePlay::Instance->NormalUp();
    Step();
  }
  ASSERT_EQ(Tiers().size(), n - 3);
  EXPECT_EQ(Tiers().back()->faces, RingFaces::Standing);
  EXPECT_EQ(Tiers()[Tiers().size() - 2]->faces, RingFaces::UnderTop);
  for (const RingPiece& p : Tiers()[Tiers().size() - 2]->pieces) {
    EXPECT_TRUE(p.renderer->enabled());
    EXPECT_EQ(p.renderer->mesh(), p.underTop);
  }
  ExpectEveryJoinedRingIsItsOwn();
}

// The joined meshes are the ring's own objects: a theme changed after the build reaches them.
TEST_F(DeepRings, AThemeChangeReachesTheJoinedMeshes) {
  StartScene("Level");
  GamePlay& gp = *GamePlay::Instance;
  const int id = gp.GetCurrentBgAndColor() == &ColorSetLibrary::Instance().GetTheme(3) ? 4 : 3;
  gp.ApplyTheme(id);
  const AmbientColorSet& theme = ColorSetLibrary::Instance().GetTheme(id);
  const eng::MaterialPtr& solid = theme.yuanhuanFar ? theme.yuanhuanFar : theme.yuanhuan;
  const eng::MaterialPtr& glass = theme.toumingyuanhuanFar ? theme.toumingyuanhuanFar : theme.toumingyuanhuan;
  for (const PlatformObj* ring : Tiers()) {
    if (!ring->joinedSolid) continue;
    EXPECT_EQ(ring->joinedSolid->material(), solid);
    EXPECT_EQ(ring->joinedGlass->material(), glass);
  }
}

}  // namespace
}  // namespace rf
