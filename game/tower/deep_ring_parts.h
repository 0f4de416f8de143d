// The parts deep rings are joined from, each sorted by yaw once for the process: a ring
// template's piece in one of the shapes the rings above leave it, or its pole behind its glass,
// comes round again in ring after ring and level after level.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/render/yaw_sorted_parts.h"

namespace eng {
class Transform;
}

namespace rf {

// A mesh placed in a ring's own frame.
struct PlacedMesh {
  eng::MeshPtr mesh;
  glm::mat4 place{1.0f};
};

class DeepRingParts {
 public:
  static DeepRingParts& Instance();

  // One piece, where its ring holds it; `outerRadius` is the rings'.
  const eng::YawSortedPart& Piece(const PlacedMesh& piece, float outerRadius);
  // The pole parts joined, and kept where the `glass` pieces let it be seen (PoleBehindGlass).
  const eng::YawSortedPart& Pole(std::span<const PlacedMesh> poles, std::span<const PlacedMesh> glass,
                                 float outerRadius);

  // What a ring's pieces are drawn with under one cover (the glass of the rings above, where it
  // lies round the ring): the same for every ring of its shape under that cover, level after
  // level, so it is worked out once.
  struct Cover {
    std::vector<eng::MeshPtr> underTop, underDeep;      // piece by piece, those drawn
    std::vector<const eng::YawSortedPart*> solid, see;  // the parts it is joined from, when it lies deep
  };
  // A ring's shape as a number, the same for every ring alike: `content` says everything its
  // covered meshes depend on (its pieces and pole, where it holds them), `held` the meshes named.
  std::uint32_t ShapeId(const std::vector<std::uint32_t>& content, std::vector<eng::MeshPtr> held);
  // `key` starts with a ShapeId.
  const Cover* FindCover(const std::vector<std::uint32_t>& key) const;
  void KeepCover(const std::vector<std::uint32_t>& key, Cover cover);

  std::size_t size() const { return parts_.size(); }
  std::size_t covers() const { return covers_.size(); }
  // Forgets every part and every cover made of them (meshes already joined keep what they were
  // made from).
  void clear() {
    parts_.clear();
    covers_.clear();
  }

 private:
  struct Entry {
    std::vector<eng::MeshPtr> held;  // the meshes named in the key, so no other mesh takes their address
    eng::YawSortedPart part;
  };
  // Keeps what `build` makes under a copy of `key_`, which it was not found under.
  template <class Build>
  const eng::YawSortedPart& Add(std::vector<eng::MeshPtr> held, Build&& build);

  struct KeyHash {
    std::size_t operator()(const std::vector<std::uint32_t>& key) const;
  };
  std::unordered_map<std::vector<std::uint32_t>, Entry, KeyHash> parts_;
  std::vector<std::uint32_t> key_;  // the key being looked up: a hit allocates nothing
  struct Shape {
    std::uint32_t id;
    std::vector<eng::MeshPtr> held;
  };
  // Kept through clear(): an id once given stays that shape's, so a ring may keep its own.
  std::unordered_map<std::vector<std::uint32_t>, Shape, KeyHash> shapes_;
  std::unordered_map<std::vector<std::uint32_t>, Cover, KeyHash> covers_;
};

// Words for a key: a float by its bits, a mesh by its address, a placement by its sixteen floats.
void PutKeyWord(std::vector<std::uint32_t>& key, float f);
void PutKeyWords(std::vector<std::uint32_t>& key, const PlacedMesh& m);

// Where `t` lies in the frame of its ancestor `ring`, from the local placements between them:
// the same for every instance of a template, however the ring itself stands.
glm::mat4 PlaceInRing(const eng::Transform& t, const eng::Transform& ring);

}  // namespace rf
