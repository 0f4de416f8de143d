// Typed reading of the play scenes' values.
#include "game/scenes/scene_data.h"

#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"

namespace rf {
namespace {
PlaySceneValues g_values;

bool ReadVec(JsonFields& f, const nlohmann::json& o, const std::string& where, const char* name, float* out, int n,
             bool required = true) {
  const auto* v = f.field(o, where, name, required);
  if (!v) return false;
  if (!v->is_array() || static_cast<int>(v->size()) != n) {
    f.fail(JsonFields::join(where, name), "must be a list of " + std::to_string(n) + " numbers");
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!(*v)[static_cast<std::size_t>(i)].is_number()) {
      f.fail(JsonFields::join(where, name), "must be a list of numbers");
      return false;
    }
    out[i] = (*v)[static_cast<std::size_t>(i)].get<float>();
  }
  return true;
}
bool ReadBool(JsonFields& f, const nlohmann::json& o, const std::string& where, const char* name, bool& out) {
  const auto* v = f.field(o, where, name);
  if (!v) return false;
  if (!v->is_boolean()) {
    f.fail(JsonFields::join(where, name), "must be true or false");
    return false;
  }
  out = v->get<bool>();
  return true;
}
}  // namespace

const PlaySceneValues& LoadedSceneData() { return g_values; }
PlaySceneValues& EditLoadedSceneData() { return g_values; }

bool LoadSceneData(std::string* error) {
  std::string err;
  auto doc = eng::resources::loadJson("scenes/level", &err);
  if (!doc) {
    if (error) *error = err;
    return false;
  }
  JsonFields f(eng::resources::resolve("scenes/level")->string());
  PlaySceneValues v;
  f.readInt(*doc, "", "tier", v.level.tier);
  f.readInt(*doc, "", "rewardTier", v.rewardTier);
  ReadBool(f, *doc, "", "hideUIInGame", v.level.hideUIInGame);
  ReadVec(f, *doc, "", "gravity", &v.gravity.x, 3);
  f.readFloat(*doc, "", "ballMass", v.feel.mass);
  f.readFloat(*doc, "", "ballRadius", v.feel.radius);
  f.readFloat(*doc, "", "dragSpeed", v.dragSpeed, false);
  f.readFloat(*doc, "", "sideRayLength", v.sideRayLength, false);
  if (const auto* cam = f.field(*doc, "", "camera")) {
    ReadVec(f, *cam, "camera", "position", &v.cameraPosition.x, 3);
    ReadVec(f, *cam, "camera", "lookAt", &v.cameraLookAt.x, 3);
    f.readFloat(*cam, "camera", "fieldOfView", v.fieldOfView);
  }
  if (const auto* light = f.field(*doc, "", "light")) {
    ReadVec(f, *light, "light", "euler", &v.lightEuler.x, 3);
    f.readFloat(*light, "light", "intensity", v.lightIntensity);
  }
  if (const auto* rings = f.array(*doc, "", "gameObjs0")) {
    for (std::size_t i = 0; i < rings->size(); ++i) {
      if (!(*rings)[i].is_string())
        f.fail(JsonFields::index("gameObjs0", i), "must be a ring template name");
      else
        v.level.gameObjs0.push_back((*rings)[i].get<std::string>());
    }
    if (rings->empty()) f.fail("gameObjs0", "needs at least one ring template");
  }
  if (const auto* table = f.array(*doc, "", "levelMessage")) {
    int previous = -1;
    for (std::size_t i = 0; i < table->size(); ++i) {
      const std::string at = JsonFields::index("levelMessage", i);
      const auto& row = (*table)[i];
      LevelMessage m;
      f.readInt(row, at, "level", m.level);
      ReadVec(f, row, at, "jianciduiRange", &m.jianciduiRange.x, 2);
      f.readInt(row, at, "jianciMaxNum", m.jianciMaxNum);
      ReadBool(f, row, at, "yidongjianci", m.yidongjianci);
      ReadBool(f, row, at, "wall", m.wall);
      ReadBool(f, row, at, "yidongwall", m.yidongwall);
      ReadBool(f, row, at, "locked", m.locked);
      if (m.level <= previous) f.fail(JsonFields::join(at, "level"), "rows must be in ascending order of level");
      if (m.jianciMaxNum < 1) f.fail(JsonFields::join(at, "jianciMaxNum"), "must be at least 1");
      previous = m.level;
      v.level.levelMessage.push_back(m);
    }
    if (table->empty()) f.fail("levelMessage", "needs at least one row");
  }
  if (v.level.tier < 0) f.fail("tier", "must not be negative");
  if (v.feel.mass <= 0) f.fail("ballMass", "must be positive");
  if (!f.ok()) {
    if (error) *error = f.error();
    return false;
  }
  g_values = std::move(v);
  return true;
}

}  // namespace rf
