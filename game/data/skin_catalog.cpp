// SkinCatalog: reading and checking assets/skins.json.
#include "game/data/skin_catalog.h"

#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"

namespace rf {
namespace {

// Builds the skin list and the splat colours from JSON and keeps one process-wide copy of them.
// Parse fills a local catalog through a single JsonFields, whose ok() state gates the later steps,
// and returns the catalog only if no check failed. Load swaps the result of Read into the pointer
// held here, and Instance calls Load when that pointer is still empty. Calling Read or Parse
// directly leaves the shared copy as it was.
std::unique_ptr<SkinCatalog>& shared() {
  static std::unique_ptr<SkinCatalog> s;
  return s;
}

// Compares with the toString names, so the spelling is kept in one place; a new pattern must also
// join this list to be readable. On no match `out` keeps its value.
bool parsePattern(const std::string& text, SkinPattern& out) {
  for (SkinPattern p : {SkinPattern::Solid, SkinPattern::Stripe, SkinPattern::Dots, SkinPattern::Glow})
    if (text == toString(p)) {
      out = p;
      return true;
    }
  return false;
}

// Keys as [time, value] pairs: ascending times in 0..0.8 s, from 1 back to 1.
void readCurve(JsonFields& in, const nlohmann::json& skin, const std::string& where, eng::AnimationCurve& out) {
  const auto* keys = in.array(skin, where, "donghuaAnimation");
  if (!keys) return;
  const std::string at = JsonFields::join(where, "donghuaAnimation");
  if (keys->size() < 2 || keys->size() > 64) {
    in.fail(at, "needs 2 to 64 keys");
    return;
  }
  std::vector<eng::CurveKey> parsed;
  parsed.reserve(keys->size());
  for (std::size_t k = 0; k < keys->size(); ++k) {
    const auto& key = (*keys)[k];
    // Named only for a message: a curve of good keys builds no text.
    const auto keyAt = [&] { return JsonFields::index(at, k); };
    if (!key.is_array() || key.size() != 2) {
      in.fail(keyAt(), "expected [time, value]");
      return;
    }
    eng::CurveKey c{};
    // The quiet check runs first; parseFloat, with its built field name, is reached only when that
    // check refuses the value.
    if (!JsonFields::floatIn(key[0], c.time, 0, SkinCatalog::kSquashSeconds) &&
        !in.parseFloat(key[0], keyAt() + "[0]", c.time, 0, SkinCatalog::kSquashSeconds))
      return;
    if (!JsonFields::floatIn(key[1], c.value, 0, 2) && !in.parseFloat(key[1], keyAt() + "[1]", c.value, 0, 2)) return;
    // Equal times are refused too: 0.2 after 0.2 fails, 0.3 after 0.2 passes.
    if (!parsed.empty() && c.time <= parsed.back().time) {
      in.fail(keyAt(), "times must increase");
      return;
    }
    // The range read above lets both ends through; they are excluded here because x = 2 would give
    // y = 0, and x = 0 is just as flat. An x of 1.25 gives y = 0.75.
    if (c.value <= 0 || c.value >= 2) {
      in.fail(keyAt(), "x scale must lie between 0 and 2 (y is 2 minus it)");
      return;
    }
    parsed.push_back(c);
  }
  // At least two keys exist by now, so front() and back() are valid. The first time must be
  // exactly 0, while the end time and both end values may be off by 0.001: an end at 0.7995
  // passes, one at 0.79 does not.
  if (parsed.front().time != 0 || std::fabs(parsed.front().value - 1) > 1e-3f)
    in.fail(JsonFields::index(at, 0), "the squash must start at [0, 1]");
  else if (std::fabs(parsed.back().time - SkinCatalog::kSquashSeconds) > 1e-3f ||
           std::fabs(parsed.back().value - 1) > 1e-3f)
    in.fail(JsonFields::index(at, parsed.size() - 1), "the squash must end at [0.8, 1]");
  else
    out = eng::AnimationCurve(std::move(parsed));
}

}  // namespace

const char* toString(SkinPattern pattern) {
  switch (pattern) {
    case SkinPattern::Solid:
      return "solid";
    case SkinPattern::Stripe:
      return "stripe";
    case SkinPattern::Dots:
      return "dots";
    case SkinPattern::Glow:
      return "glow";
  }
  // Reached only by a value that is none of the enumerators.
  return "solid";
}

const SkinCatalog& SkinCatalog::Instance() {
  if (!shared()) {
    std::string error;
    if (!Load(&error)) eng::log::error("skins: " + error);
  }
  // Valid even after a failed load, since Load then stores an empty catalog; the failure is
  // therefore logged once and not retried on each call.
  return *shared();
}

// Replaces the old catalog, so references from Instance() and pointers from find() taken before
// this call dangle afterwards.
bool SkinCatalog::Load(std::string* error, const std::string& path) {
  auto read = Read(path, error);
  shared() = std::make_unique<SkinCatalog>(read ? std::move(*read) : SkinCatalog());
  return read.has_value();
}

void SkinCatalog::ResetForTests() { shared().reset(); }

const SkinDef* SkinCatalog::find(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= skins_.size()) return nullptr;
  return &skins_[static_cast<std::size_t>(id)];
}

std::optional<SkinCatalog> SkinCatalog::Read(const std::string& path, std::string* error) {
  return ReadJsonResource<SkinCatalog>(path, error);
}

std::optional<SkinCatalog> SkinCatalog::Parse(const nlohmann::json& doc, const std::string& file, std::string* error) {
  JsonFields in(file);
  SkinCatalog cat;

  // Read before the skins, because each skin's effectName is looked up among these pools.
  if (const auto* splats = in.field(doc, "", "splats")) {
    if (!splats->is_object())
      in.fail("splats", "expected an object of pool name -> colour");
    else
      for (auto it = splats->begin(); it != splats->end() && in.ok(); ++it) {
        glm::vec4 c{1.0f};
        if (in.parseColor(it.value(), JsonFields::join("splats", it.key()), c)) cat.splats_[it.key()] = c;
      }
  }

  const auto* skins = in.ok() ? in.array(doc, "", "skins") : nullptr;
  for (std::size_t i = 0; skins && i < skins->size() && in.ok(); ++i) {
    const auto& item = (*skins)[i];
    const std::string where = JsonFields::index("skins", i);
    SkinDef s;
    in.readInt(item, where, "id", s.id, 0, kSkinCount - 1);
    // Keeps position equal to id, which find() relies on when it indexes directly. It also rules
    // out duplicates and a 21st entry, whose id would have to be 20, above the permitted 19.
    if (in.ok() && s.id != static_cast<int>(i))
      in.fail(where + ".id",
              "expected " + std::to_string(i) + " (skins are listed by id), got " + std::to_string(s.id));
    in.readString(item, where, "name", s.name);
    in.readColor(item, where, "color", s.color);
    // Set before the optional read, so a skin without the field keeps its body colour.
    s.secondaryColor = s.color;
    in.readColor(item, where, "secondaryColor", s.secondaryColor, false);
    std::string pattern = "solid";
    if (in.readString(item, where, "pattern", pattern, false) && !parsePattern(pattern, s.pattern))
      in.fail(where + ".pattern", "expected solid, stripe, dots or glow, got \"" + pattern + "\"");
    in.readInt(item, where, "colorId", s.colorId, 0, kSkinCount - 1);
    in.readString(item, where, "effectName", s.effectName);
    if (in.ok() && !cat.splats_.count(s.effectName))
      in.fail(where + ".effectName", "\"" + s.effectName + "\" has no colour under \"splats\"");
    in.readFloat(item, where, "jumpForce", s.jumpForce, 0.1f, 50);
    if (in.ok()) readCurve(in, item, where, s.donghuaAnimation);
    if (in.ok()) cat.skins_.push_back(std::move(s));
  }
  // Only a shortfall needs testing here: 18 good entries end up in this message.
  if (in.ok() && cat.skins_.size() < static_cast<std::size_t>(kSkinCount))
    in.fail("skins", "holds " + std::to_string(cat.skins_.size()) + " skins; " + std::to_string(kSkinCount) +
                         " (ids 0.." + std::to_string(kSkinCount - 1) + ") are needed");
  if (!in.ok()) {
    if (error) *error = in.error();
    return std::nullopt;
  }
  return cat;
}

}  // namespace rf
