// Reading themes and making their materials.
#include "game/tower/ambient_color_set.h"

#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"

namespace rf {
namespace {
// Reads the colour themes from JSON and makes the materials for each of them. Load fetches the
// resource and Parse checks it field by field, collecting errors in one reader object. A theme
// gets its materials only after its fields have passed, and one bad theme rejects the whole list,
// so callers never receive a partial one.
constexpr int kMaxThemes = 64;
}  // namespace

// Name and colours must be filled in first, since the materials are made from them.
void AmbientColorSet::MakeMaterials() {
  eng::Material solid;
  solid.name = name + "/yuanhuan";
  solid.color = yuanhuanColor;
  yuanhuan = eng::makeMaterial(solid);

  // Glassy: blended, shinier than the solid pieces so the two read apart at a glance.
  eng::Material glass;
  glass.name = name + "/toumingyuanhuan";
  glass.color = toumingyuanhuanColor;
  glass.transparent = true;
  glass.specular = 0.8f;
  glass.shininess = 64.0f;
  toumingyuanhuan = eng::makeMaterial(glass);
  // Set after the near pair is made, so the Far pair has the same colours and shine and differs in
  // this flag and nothing else.
  solid.highlightPerVertex = glass.highlightPerVertex = true;
  yuanhuanFar = eng::makeMaterial(solid);
  toumingyuanhuanFar = eng::makeMaterial(glass);

  // Emptied first so that a repeated call replaces the goal materials instead of adding to them.
  dibuyuanhuan.clear();
  for (std::size_t i = 0; i < dibuyuanhuanColors.size(); ++i) {
    eng::Material goal;
    goal.name = name + "/dibuyuanhuan" + std::to_string(i);
    goal.color = dibuyuanhuanColors[i];
    dibuyuanhuan.push_back(eng::makeMaterial(goal));
  }
}

std::optional<AmbientColorSetList> AmbientColorSetList::Load(const std::string& path, std::string* error) {
  return ReadJsonResource<AmbientColorSetList>(path, error);
}

std::optional<AmbientColorSetList> AmbientColorSetList::Parse(const nlohmann::json& doc, const std::string& file,
                                                              std::string* error) {
  JsonFields in(file);
  AmbientColorSetList out;
  if (const auto* items = in.array(doc, "", "list")) {
    // A bad count marks the reader as failed, which also keeps the loop below from running.
    if (items->empty() || items->size() > static_cast<std::size_t>(kMaxThemes))
      in.fail("list", "needs 1 to " + std::to_string(kMaxThemes) + " themes");
    for (std::size_t i = 0; i < items->size() && in.ok(); ++i) {
      const auto& item = (*items)[i];
      const std::string where = JsonFields::index("list", i);
      AmbientColorSet t;
      // The position is the default id: a third theme without "ballId" gets 2.
      t.ballId = static_cast<int>(i);
      in.readInt(item, where, "ballId", t.ballId, 0, kMaxThemes - 1, false);
      in.readString(item, where, "name", t.name, false);
      in.readColor(item, where, "ambientColorSet", t.ambientColorSet, false);
      in.readColor(item, where, "lightColorSet", t.lightColorSet, false);
      if (const auto* bg = in.field(item, where, "bg")) {
        in.readColor(*bg, JsonFields::join(where, "bg"), "top", t.bg.top);
        in.readColor(*bg, JsonFields::join(where, "bg"), "bottom", t.bg.bottom);
      }
      in.readColor(item, where, "yuanhuan", t.yuanhuanColor);
      in.readColor(item, where, "toumingyuanhuan", t.toumingyuanhuanColor);
      if (const auto* goal = in.array(item, where, "dibuyuanhuan")) {
        const std::string goalWhere = JsonFields::join(where, "dibuyuanhuan");
        if (goal->empty() || goal->size() > 8) in.fail(goalWhere, "needs 1 to 8 colours");
        for (std::size_t k = 0; k < goal->size() && in.ok(); ++k) {
          glm::vec4 c{1.0f};
          // A colour that cannot be parsed is not added, and the failed reader ends the loop.
          if (in.parseColor((*goal)[k], JsonFields::index(goalWhere, k), c)) t.dibuyuanhuanColors.push_back(c);
        }
      }
      in.readString(item, where, "preName", t.preName);
      // Checked only while there is no earlier error, so that one is the error reported.
      if (in.ok() && t.preName.empty()) in.fail(where + ".preName", "empty");
      // Leaves before any material is made for a theme that failed.
      if (!in.ok()) break;
      // The name must be settled before the materials, whose names start with it: an unnamed theme
      // at index 2 gives "theme2/yuanhuan".
      if (t.name.empty()) t.name = "theme" + std::to_string(i);
      t.MakeMaterials();
      out.list.push_back(std::move(t));
    }
  }
  // Themes already read are dropped too; the message is written only if the caller passed a place
  // for it.
  if (!in.ok()) {
    if (error) *error = in.error();
    return std::nullopt;
  }
  return out;
}

}  // namespace rf
