// Typed reading of the play scenes' values.
#include "game/scenes/scene_data.h"

#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"

namespace rf {
namespace {
// Built on first use: a static object's constructor may throw before main can catch it.
PlaySceneValues& Values() {
  static PlaySceneValues values;
  return values;
}
// Ranges of the table: the tower is built whole at level start and each ring's decorations are
// pooled ahead, so these bound the memory and the time a level takes to build.
constexpr int kMaxTier = 200;
constexpr int kMaxTableLevel = 1000000;
constexpr float kMaxGroups = 12;  // obstacle groups on a ring: one per decoration anchor at most
constexpr int kMaxPerGroup = 12;

// Reads exactly n numbers into out[0] to out[n-1]; callers pass the address of a glm vector's
// first component, so n must match that vector's size. Elements are written one by one, so a bad
// third number leaves the first two already changed.
bool ReadVec(JsonFields& f, const nlohmann::json& o, const std::string& where, const char* name, float* out, int n,
             float min, float max) {
  const auto* v = f.field(o, where, name);
  if (!v) return false;
  const std::string at = JsonFields::join(where, name);
  // The exact length is checked before the loop, so no index passes the end of the array: a
  // gravity of two numbers fails here with "must be a list of 3 numbers".
  if (!v->is_array() || static_cast<int>(v->size()) != n) {
    f.fail(at, "must be a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i)
    if (!f.parseFloat((*v)[static_cast<std::size_t>(i)], JsonFields::index(at, static_cast<std::size_t>(i)), out[i],
                      min, max))
      return false;
  return true;
}
bool ReadBool(JsonFields& f, const nlohmann::json& o, const std::string& where, const char* name, bool& out) {
  const auto* v = f.field(o, where, name);
  if (!v) return false;
  // get<bool> throws on any other JSON type, so the type is tested first; 1 or "true" is refused
  // with a message, not converted.
  if (!v->is_boolean()) {
    f.fail(JsonFields::join(where, name), "must be true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}
}  // namespace

const PlaySceneValues& LoadedSceneData() { return Values(); }
PlaySceneValues& EditLoadedSceneData() { return Values(); }

bool LoadSceneData(std::string* error) {
  auto v = ReadJsonResource<PlaySceneValues>("scenes/level", error);
  if (!v) return false;
  // Replaced only after a successful parse, so a failed load leaves the earlier values in place.
  // The object itself stays the same, so references handed out by LoadedSceneData remain valid and
  // see the new values.
  Values() = std::move(*v);
  return true;
}

// Starts from the struct's defaults and goes on past a bad field: the readers' return values are
// ignored, because failures are kept in f and the ok() test at the end rejects the whole result.
std::optional<PlaySceneValues> PlaySceneValues::Parse(const nlohmann::json& doc, const std::string& file,
                                                      std::string* error) {
  JsonFields f(file);
  PlaySceneValues v;
  f.readInt(doc, "", "tier", v.level.tier, 1, kMaxTier);
  f.readInt(doc, "", "rewardTier", v.rewardTier, 1, kMaxTier);
  ReadBool(f, doc, "", "hideUIInGame", v.level.hideUIInGame);
  ReadVec(f, doc, "", "gravity", &v.gravity.x, 3, -200, 200);
  f.readFloat(doc, "", "ballMass", v.feel.mass, 0.01f, 100);
  f.readFloat(doc, "", "ballRadius", v.feel.radius, 0.02f, 0.6f);
  f.readFloat(doc, "", "dragSpeed", v.dragSpeed, 0.01f, 20, false);
  f.readFloat(doc, "", "sideRayLength", v.sideRayLength, 0, 5, false);
  if (const auto* cam = f.field(doc, "", "camera")) {
    ReadVec(f, *cam, "camera", "position", &v.cameraPosition.x, 3, -100, 100);
    ReadVec(f, *cam, "camera", "lookAt", &v.cameraLookAt.x, 3, -100, 100);
    f.readFloat(*cam, "camera", "fieldOfView", v.fieldOfView, 5, 150);
  }
  if (const auto* light = f.field(doc, "", "light")) {
    ReadVec(f, *light, "light", "euler", &v.lightEuler.x, 3, -360, 360);
    f.readFloat(*light, "light", "intensity", v.lightIntensity, 0, 10);
  }
  if (const auto* rings = f.array(doc, "", "gameObjs0")) {
    for (std::size_t i = 0; i < rings->size(); ++i) {
      if (!(*rings)[i].is_string())
        f.fail(JsonFields::index("gameObjs0", i), "must be a ring template name");
      else
        v.level.gameObjs0.push_back((*rings)[i].get<std::string>());
    }
    if (rings->empty()) f.fail("gameObjs0", "needs at least one ring template");
  }
  if (const auto* table = f.array(doc, "", "levelMessage")) {
    // One below the lowest allowed level, so a first row with level 0 passes the order test.
    int previous = -1;
    for (std::size_t i = 0; i < table->size(); ++i) {
      const std::string at = JsonFields::index("levelMessage", i);
      const auto& row = (*table)[i];
      LevelMessage m;
      f.readInt(row, at, "level", m.level, 0, kMaxTableLevel);
      ReadVec(f, row, at, "jianciduiRange", &m.jianciduiRange.x, 2, 0, kMaxGroups);
      f.readInt(row, at, "jianciMaxNum", m.jianciMaxNum, 1, kMaxPerGroup);
      ReadBool(f, row, at, "yidongjianci", m.yidongjianci);
      ReadBool(f, row, at, "wall", m.wall);
      ReadBool(f, row, at, "yidongwall", m.yidongwall);
      ReadBool(f, row, at, "locked", m.locked);
      // Equal levels fail as well: after 0 and 5, another 5 is refused because 5 <= 5.
      if (m.level <= previous) f.fail(JsonFields::join(at, "level"), "rows must be in ascending order of level");
      // Equal ends are allowed: 3, 3 passes and 4, 2 fails.
      if (m.jianciduiRange.x > m.jianciduiRange.y)
        f.fail(JsonFields::join(at, "jianciduiRange"), "the first number must not exceed the second");
      previous = m.level;
      v.level.levelMessage.push_back(m);
    }
    if (table->empty()) f.fail("levelMessage", "needs at least one row");
  }
  // The range given to ReadVec lets zero and positive values through, so the sign needs its own
  // test; zero is refused too.
  if (v.gravity.y >= 0) f.fail("gravity[1]", "must be negative: the ball falls down the tower");
  if (!f.ok()) {
    if (error) *error = f.error();
    return std::nullopt;
  }
  return v;
}

}  // namespace rf
