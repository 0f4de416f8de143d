// Freed meshes are listed for the back-end only when it holds a copy of them: a headless run,
// which copies nothing, must not grow the list level after level.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/mesh.h"
#include "engine/render/mesh_shapes.h"

namespace {

bool listed(std::uint32_t id) {
  const auto& ids = eng::releasedMeshIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

TEST(MeshRelease, OnlyCopiedMeshesAreListedOnceWhenFreed) {
  eng::clearReleasedMeshIds();
  std::uint32_t plainId = 0, copiedId = 0;
  {
    const eng::Mesh plain = eng::buildArcPrism({.innerRadius = 1, .outerRadius = 2, .startAngle = 0, .span = 45});
    eng::Mesh copied = eng::buildArcPrism({.innerRadius = 1, .outerRadius = 2, .startAngle = 0, .span = 45});
    copied.markCopied();
    plainId = plain.id();
    copiedId = copied.id();
    const eng::Mesh moved(std::move(copied));  // the copy mark goes with the id
    EXPECT_EQ(moved.id(), copiedId);
  }
  EXPECT_FALSE(listed(plainId));
  EXPECT_TRUE(listed(copiedId));
  EXPECT_EQ(eng::releasedMeshIds().size(), 1u);
  eng::clearReleasedMeshIds();
}

}  // namespace
