// ObjectPoolList: reading and checking the pool asset.
#include "game/fx/object_pool_list.h"

#include <set>

#include "engine/resources/resources.h"
#include "game/fx/json_fields.h"

namespace rf {
namespace {
// Inclusive: a MaxCount of 1000 is accepted and 1001 is a fault.
constexpr int kMaxPoolCount = 1000;
}  // namespace

std::optional<ObjectPoolList> ObjectPoolList::Load(const std::string& path, std::string* error) {
  return ReadJsonResource<ObjectPoolList>(path, error);
}

std::optional<ObjectPoolList> ObjectPoolList::Parse(const nlohmann::json& doc, const std::string& file,
                                                    std::string* error) {
  JsonFields in(file);
  ObjectPoolList list;
  // The names met so far in this document; insert() reporting that nothing was added is the
  // duplicate test.
  std::set<std::string, std::less<>> names;
  // No else is needed: array() has recorded the fault when it returns nullptr, and the check after
  // the loop picks it up. An empty list is valid and gives no pools.
  if (const auto* pools = in.array(doc, "", "PoolList")) {
    for (std::size_t i = 0; i < pools->size() && in.ok(); ++i) {
      const std::string where = JsonFields::index("PoolList", i);
      ObjectPool pool;
      in.readString((*pools)[i], where, "Name", pool.Name);
      in.readString((*pools)[i], where, "Prefab", pool.Prefab);
      // Each pool is filled to its MaxCount ahead of play: a count beyond this is a typo.
      in.readInt((*pools)[i], where, "MaxCount", pool.MaxCount, 1, kMaxPoolCount, false);
      // A field that failed to read still holds its default, so the checks below would judge a
      // value the document never gave.
      if (!in.ok()) break;
      if (pool.Name.empty())
        in.fail(where + ".Name", "empty");
      else if (pool.Prefab.empty())
        in.fail(where + ".Prefab", "empty");
      else if (!names.insert(pool.Name).second)
        in.fail(where + ".Name", "duplicate pool name \"" + pool.Name + "\"");
      if (in.ok()) list.PoolList.push_back(std::move(pool));
    }
  }
  // Pools accepted before the fault are dropped with `list`: the caller gets the whole list or
  // none of it.
  if (!in.ok()) {
    if (error) *error = in.error();
    return std::nullopt;
  }
  return list;
}

}  // namespace rf
