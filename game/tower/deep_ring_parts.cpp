// Sorted parts of deep rings, kept by mesh and placement.
#include "game/tower/deep_ring_parts.h"

#include <cstring>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/transform.h"
#include "engine/render/mesh_merge.h"
#include "game/tower/deep_ring_yaws.h"

namespace rf {
namespace {
// Caches yaw-sorted meshes, ring shape ids and covers in maps keyed by vectors of 32-bit words.
// Piece and Pole write their key into the shared key_, look it up, and on a miss Add builds the
// part and stores it under a copy. The leading tag keeps the two kinds of key apart. Keys hold
// mesh addresses, so each entry also holds its meshes.
enum : std::uint32_t { kPieceKey = 1, kPoleKey = 2 };

void Put(std::vector<std::uint32_t>& key, float f) { PutKeyWord(key, f); }
void Put(std::vector<std::uint32_t>& key, const PlacedMesh& m) { PutKeyWords(key, m); }
// The parts borrow raw mesh pointers, so the placed meshes must outlive the result; null meshes
// are dropped.
std::vector<eng::MeshPart> PartsOf(std::span<const PlacedMesh> meshes) {
  std::vector<eng::MeshPart> parts;
  parts.reserve(meshes.size());
  for (const PlacedMesh& m : meshes)
    if (m.mesh) parts.push_back({m.mesh.get(), m.place});
  return parts;
}
}  // namespace

// memcpy, not std::bit_cast: the browser build's C++ library has none.
void PutKeyWord(std::vector<std::uint32_t>& key, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  key.push_back(bits);
}

void PutKeyWords(std::vector<std::uint32_t>& key, const PlacedMesh& m) {
  const auto at = reinterpret_cast<std::uintptr_t>(m.mesh.get());
  key.push_back(static_cast<std::uint32_t>(at));
  // Widened to 64 bits first, since shifting a 32-bit address by 32 would be undefined; there this
  // word is 0.
  key.push_back(static_cast<std::uint32_t>(static_cast<std::uint64_t>(at) >> 32));
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) PutKeyWord(key, m.place[c][r]);
}

std::uint32_t DeepRingParts::ShapeId(const std::vector<std::uint32_t>& content, std::vector<eng::MeshPtr> held) {
  if (auto it = shapes_.find(content); it != shapes_.end()) return it->second.id;
  // Shapes are never erased, so the size plus one is a fresh id, starting at 1.
  const auto id = static_cast<std::uint32_t>(shapes_.size() + 1);
  shapes_.emplace(content, Shape{id, std::move(held)});
  return id;
}

const DeepRingParts::Cover* DeepRingParts::FindCover(const std::vector<std::uint32_t>& key) const {
  auto it = covers_.find(key);
  return it == covers_.end() ? nullptr : &it->second;
}

void DeepRingParts::KeepCover(const std::vector<std::uint32_t>& key, Cover cover) {
  covers_.insert_or_assign(key, std::move(cover));
}

std::size_t DeepRingParts::KeyHash::operator()(const std::vector<std::uint32_t>& key) const {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint32_t w : key) {
    h ^= w;
    h *= 1099511628211ull;
  }
  // Folds high bits into the low ones, which matter most where size_t has 32 bits. Collisions cost
  // only time, as the map compares whole keys.
  return static_cast<std::size_t>(h ^ (h >> 29));
}

DeepRingParts& DeepRingParts::Instance() {
  static DeepRingParts parts;
  return parts;
}

template <class Build>
const eng::YawSortedPart& DeepRingParts::Add(std::vector<eng::MeshPtr> held, Build&& build) {
  // build() runs before key_ is copied, so it must not touch key_. The returned reference survives
  // later inserts and rehashing, until clear().
  return parts_.emplace(key_, Entry{std::move(held), build()}).first->second.part;
}

const eng::YawSortedPart& DeepRingParts::Piece(const PlacedMesh& piece, float outerRadius) {
  key_.assign(1, kPieceKey);
  Put(key_, outerRadius);
  Put(key_, piece);
  if (auto it = parts_.find(key_); it != parts_.end()) return it->second.part;
  return Add({piece.mesh}, [&] {
    const eng::MeshPart part{piece.mesh.get(), piece.place};
    return SortDeepRingPart(eng::mergeMeshes({&part, 1}), outerRadius);
  });
}

const eng::YawSortedPart& DeepRingParts::Pole(std::span<const PlacedMesh> poles, std::span<const PlacedMesh> glass,
                                              float outerRadius) {
  key_.assign(1, kPoleKey);
  Put(key_, outerRadius);
  // Without the count, two poles with one glass piece could give the same words as one pole with
  // two.
  key_.push_back(static_cast<std::uint32_t>(poles.size()));
  for (std::span<const PlacedMesh> list : {poles, glass})
    for (const PlacedMesh& m : list) Put(key_, m);
  if (auto it = parts_.find(key_); it != parts_.end()) return it->second.part;
  std::vector<eng::MeshPtr> held;
  for (std::span<const PlacedMesh> list : {poles, glass})
    for (const PlacedMesh& m : list) held.push_back(m.mesh);
  return Add(std::move(held), [&] {
    const std::vector<eng::MeshPart> see = PartsOf(glass);
    return SortDeepRingPart(PoleBehindGlass(eng::mergeMeshes(PartsOf(poles)), see), outerRadius);
  });
}

glm::mat4 PlaceInRing(const eng::Transform& t, const eng::Transform& ring) {
  glm::mat4 m(1.0f);
  // Goes from t up to the ring, putting each parent's matrix on the left; t equal to ring gives
  // the identity. Going through world matrices would bring in rounding from the ring's own yaw,
  // and keys compare floats bit by bit.
  for (const eng::Transform* at = &t; at != &ring; at = at->parent()) {
    if (!at) return glm::inverse(ring.localToWorld()) * t.localToWorld();  // not on the ring after all
    // Translation, rotation and scale put together as the transform does, without its products.
    glm::mat4 local = glm::mat4_cast(at->localRotation());
    // Scaling the rotation's columns equals rotation times scale, so scale applies first.
    for (int c = 0; c < 3; ++c) local[c] *= at->localScale()[c];
    local[3] = glm::vec4(at->localPosition(), 1.0f);
    m = at == &t ? local : local * m;
  }
  return m;
}

}  // namespace rf
