// The program-wide table of layer names (GameObject::layer() is the bit index).
#include <array>

#include "engine/core/log.h"
#include "engine/physics/physics.h"

namespace eng {

namespace {
// Holds the one table of layer names, built on first use, and resolves names to bit indices by
// linear search. setLayerName checks the range and then duplicates before it writes, which keeps
// non-empty names unique, so layerIndex has at most one match.
std::array<std::string, kLayerCount>& names() {
  static std::array<std::string, kLayerCount> table = [] {
    std::array<std::string, kLayerCount> t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[kIgnoreRaycastLayer] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
  }();
  return table;
}
// Gives layerName something lasting to refer to when the index is out of range.
const std::string kNone;
}  // namespace

bool setLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    log::error("physics: layer " + std::to_string(layer) + " is outside 0..31 (name \"" + name + "\")");
    return false;
  }
  const int existing = layerIndex(name);
  // Giving a layer its own name again is allowed, and an empty name clears the entry.
  if (!name.empty() && existing >= 0 && existing != layer) {
    log::error("physics: layer name \"" + name + "\" is already layer " + std::to_string(existing));
    return false;
  }
  names()[layer] = std::move(name);
  return true;
}

int layerIndex(std::string_view name) {
  // Unnamed layers hold empty strings, so a search would wrongly match one of them.
  if (name.empty()) return -1;
  const auto& t = names();
  for (int i = 0; i < kLayerCount; ++i)
    if (t[i] == name) return i;
  return -1;
}

const std::string& layerName(int layer) { return layer >= 0 && layer < kLayerCount ? names()[layer] : kNone; }

std::uint32_t layerMask(std::initializer_list<std::string_view> list) {
  // "Default" and "Water" set bits 0 and 4, giving 17.
  std::uint32_t mask = 0;
  for (std::string_view n : list) {
    const int i = layerIndex(n);
    if (i < 0)
      log::warn("physics: unknown layer \"" + std::string(n) + "\" left out of a mask");
    else
      mask |= layerBit(i);
  }
  return mask;
}

}  // namespace eng
