// Rings outlive the level they stood in: the next level's tower takes them up again. A tower of
// reused rings must be the tower a fresh build makes, whatever the last level did to its rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/color_set_library.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

std::string Num(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.3f", std::abs(v) < 5e-4f ? 0.0f : v);
  return s;
}
std::string Vec(const glm::vec3& v) { return Num(v.x) + "," + Num(v.y) + "," + Num(v.z); }

// A mesh by what it holds, not by where it lives: a fresh build makes meshes of its own.
std::string MeshLook(const eng::MeshPtr& m) {
  if (!m) return "none";
  glm::vec3 sum{0};
  for (const auto& v : m->vertices()) sum += v.position;
  return std::to_string(m->vertices().size()) + "v" + std::to_string(m->indices().size()) + "i(" + Vec(sum) + ")";
}

// One line per object of a ring, depth first: where it stands, what it draws and with which
// of the level's theme materials, what collides.
void LookAt(const eng::GameObject& o, const AmbientColorSet& theme, std::vector<std::string>& out) {
  std::string line = o.name() + (o.activeSelf() ? " on " : " off ") + Vec(o.transform().localPosition()) + " " +
                     Vec(o.transform().localEulerAngles()) + " " + o.tag();
  for (const auto& c : o.components()) {
    if (auto* r = dynamic_cast<const eng::MeshRenderer*>(c.get())) {
      const eng::Material* m = r->material().get();
      const char* which = !m                                    ? "no material"
                          : m == theme.yuanhuan.get()           ? "solid"
                          : m == theme.toumingyuanhuan.get()    ? "glass"
                          : m == theme.yuanhuanFar.get()        ? "solid far"
                          : m == theme.toumingyuanhuanFar.get() ? "glass far"
                                                                : "another material";
      line += std::string(" | draws ") + (r->enabled() ? "" : "(off) ") + MeshLook(r->mesh()) + " " + which;
    }
    if (auto* col = dynamic_cast<const eng::Collider*>(c.get()))
      line += col->enabled() ? " | collides" : " | (no collide)";
  }
  out.push_back(line);
  for (const eng::Transform* ch : o.transform().children()) LookAt(ch->gameObject(), theme, out);
}

std::vector<std::string> TowerLook() {
  GamePlay& gp = *GamePlay::Instance;
  const AmbientColorSet& theme = *gp.GetCurrentBgAndColor();
  std::vector<std::string> out;
  for (const PlatformObj* ring : gp.GetTierList()) {
    out.push_back("ring locked=" + std::to_string(ring->locked) + " turn=" + std::to_string(ring->turn) + " updating=" +
                  std::to_string(ring->updating()) + " faces=" + std::to_string(static_cast<int>(ring->faces)) +
                  " spawn points=" + std::to_string(ring->SpawnPoints.size()) + " decorations=" +
                  std::to_string(ring->decorations.size()) + " solid=" + std::to_string(ring->Yuanhuans.size()) +
                  " parent=" + ring->transform().parent()->gameObject().name());
    LookAt(ring->gameObject(), theme, out);
  }
  return out;
}

class RingReuse : public test::GameFixture {
 protected:
  GamePlay& Play() { return *GamePlay::Instance; }
  const std::vector<PlatformObj*>& Tiers() { return Play().GetTierList(); }
};

TEST_F(RingReuse, ATowerOfReusedRingsIsTheTowerAFreshBuildMakes) {
  constexpr std::uint64_t kSecondLevel = 99;
  StartScene("Level");
  // The level leaves its rings every way a level can: broken, decorated as the new top ring,
  // locked, turned (off the tower), in another theme.
  std::map<std::string, std::size_t> had;
  for (const PlatformObj* r : Tiers()) ++had[r->gameObject().name()];
  Tiers().back()->Clear();  // its pieces still fly at the load, and go back into it then
  Play().NormalUp();
  const std::size_t n = Tiers().size();
  ASSERT_GE(n, 6u);
  PlatformDecorator obstacles(Play(), 2, 2, false, false, false, false);
  Tiers().back()->Spawn(obstacles);
  Tiers()[n - 2]->Spawn(obstacles);
  ASSERT_FALSE(Tiers().back()->decorations.empty());
  Tiers()[n - 3]->locked = true;
  Tiers()[n - 4]->Turn();
  ASSERT_NE(&ColorSetLibrary::Instance().GetTheme(1), Play().GetCurrentBgAndColor()) << "a theme of its own";
  Play().ApplyTheme(1);
  Step(30);

  world->random().reseed(kSecondLevel);
  ASSERT_TRUE(world->loadSceneNow("Level"));
  Step();
  // Every ring, the broken one too, waits for the next tower, which builds only the rings of
  // each template it lacks.
  std::map<std::string, std::size_t> wants;
  for (const PlatformObj* r : Tiers()) ++wants[r->gameObject().name()];
  for (const auto& [name, count] : wants) EXPECT_EQ(world->poolSize(name), std::max(count, had[name])) << name;
  const std::vector<std::string> again = TowerLook();

  // The same level built fresh, in a new game, from the same random draws.
  TearDown();
  SetUp();
  seed = kSecondLevel;
  StartScene("Level");
  const std::vector<std::string> fresh = TowerLook();
  ASSERT_EQ(again.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(again[i], fresh[i]) << "line " << i;
}

TEST_F(RingReuse, ABrokenRingWaitsForItsFlyingPiecesThenForTheNextTower) {
  StartScene("Level");
  const std::string name = Tiers().back()->gameObject().name();
  const std::size_t waiting = world->poolWaiting(name);
  Tiers().back()->Clear();
  Play().NormalUp();
  Step(60);
  EXPECT_EQ(world->poolWaiting(name), waiting) << "its pieces still fly";
  Step(5 * 60);
  EXPECT_EQ(world->poolWaiting(name), waiting + 1) << "the last piece gone: the ring stands whole in its pool";
}

}  // namespace
}  // namespace rf
