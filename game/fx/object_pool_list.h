// The pool list resource ("pool" = assets/pool.json): {"PoolList": [{"Name", "Prefab", "MaxCount"}]}.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/fx/object_pool.h"

namespace rf {

struct ObjectPoolList {
  static constexpr const char* kResourcePath = "pool";

  std::vector<ObjectPool> PoolList;

  // Loads the resource at `path`. nullopt, with `*error` naming the file and the field at
  // fault, for a missing or malformed document or a duplicate pool Name.
  static std::optional<ObjectPoolList> Load(const std::string& path, std::string* error);
  // The same from a parsed document; `file` names it in messages.
  static std::optional<ObjectPoolList> Parse(const nlohmann::json& doc, const std::string& file, std::string* error);
};

}  // namespace rf
