// The collider index: a tree mirroring the transforms that hold colliders, each node keeping its
// children sorted by their height interval in its own space. Turning a node about its y axis
// changes no interval, so a tower spun every frame costs nothing to keep indexed; queries walk
// down in each node's local space and binary-search the children.
#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/object_storage.h"
#include "engine/core/transform.h"
#include "engine/physics/shapes.h"

namespace eng {
class Collider;
class RigidBody;
class Transform;
}  // namespace eng

namespace eng::phys {

// Height interval plus the largest distance from the local y axis: a bound that turning about
// y leaves unchanged.
struct YBound {
  float lo = INFINITY;
  float hi = -INFINITY;
  float radial = 0;
  bool empty() const { return lo > hi; }
  void add(const YBound& b);
  bool operator==(const YBound& o) const { return lo == o.lo && hi == o.hi && radial == o.radial; }
  bool operator!=(const YBound& o) const { return !(*this == o); }
};

// The world placement of a collider, with the node's scale baked into the shape.
struct ColliderPose {
  glm::mat3 rot{1.0f};  // columns: the node's unit axes in world space
  glm::vec3 pos{0.0f};
  Shape shape;
  glm::vec3 toLocal(const glm::vec3& p) const { return glm::transpose(rot) * (p - pos); }
  glm::vec3 toLocalDir(const glm::vec3& d) const { return glm::transpose(rot) * d; }
  glm::vec3 toWorld(const glm::vec3& p) const { return rot * p + pos; }
};

struct Node;

struct ColliderRecord {
  Collider* collider = nullptr;  // nullptr: free slot
  Node* node = nullptr;
  RigidBody* body = nullptr;  // the rigid body on the same object, if any
  YBound bound;               // in the node's space
  bool poseValid = false;
  std::uint32_t poseRevision = 0;
  ColliderPose pose;
};

// x_local = a * x_world + b
struct Affine {
  glm::mat3 a{1.0f};
  glm::vec3 b{0.0f};
  glm::vec3 point(const glm::vec3& p) const { return a * p + b; }
  glm::vec3 dir(const glm::vec3& d) const { return a * d; }
};

// A node's lists, in the object storage's blocks like the node itself: a fresh process's first
// level makes some 560 nodes with seven blocks each, which the heap took 100-150 instructions
// apiece to hand out.
template <class T>
using NodeList = std::vector<T, storage::Allocator<T>>;

struct Node : storage::InBlocks {
  Transform* t = nullptr;  // nullptr for the index's virtual root
  Node* parent = nullptr;
  NodeList<int> colliders;  // slots of the colliders on this node
  // Children, sorted by bound.lo; maxHi[i] = max of hi over kids[0..i].
  NodeList<Node*> kids;
  NodeList<float> kidLo, kidHi, maxHi;
  int indexInParent = -1;
  int subtreeColliders = 0;
  YBound own;        // own colliders, node space
  YBound kidsBound;  // children (may be looser than exact), node space
  YBound inParent;   // everything below, in the parent's space
  // Local placement as last seen, to tell what changed.
  glm::vec3 lp{0.0f};
  glm::quat lr{1, 0, 0, 0};
  glm::vec3 ls{1.0f};
  Transform* lparent = nullptr;
  // Dirty state.
  bool ownDirty = true;
  bool orderDirty = true;
  bool placementDirty = true;
  bool queued = false;    // listed in the parent's dirtyKids
  bool reported = false;  // listed in changed_
  bool dead = false;
  NodeList<Node*> dirtyKids;
};

// Query callbacks (plain virtuals keep the walk allocation-free).
struct SphereVisitor {
  virtual ~SphereVisitor() = default;
  virtual void collider(int slot) = 0;
};
struct RayVisitor {
  virtual ~RayVisitor() = default;
  // Tests the collider; returns the new best distance (or `best` when it was not hit closer).
  virtual float collider(int slot, float best) = 0;
};

class ColliderIndex final : public TransformObserver {
 public:
  ColliderIndex();
  ~ColliderIndex();
  ColliderIndex(const ColliderIndex&) = delete;
  ColliderIndex& operator=(const ColliderIndex&) = delete;

  int add(Collider& c, RigidBody* body);
  void remove(int slot);
  void shapeChanged(int slot);
  // Drops every collider under this transform (it is about to be freed); returns them.
  void removeSubtree(const Transform& t, std::vector<Collider*>& removed);
  ColliderRecord& record(int slot) { return records_[slot]; }
  const std::vector<ColliderRecord>& records() const { return records_; }
  std::size_t size() const { return live_; }
  // Nodes ever made: released ones are reused, so this stops growing once the busiest moment
  // has been seen.
  std::size_t nodesMade() const { return nodes_.size(); }
  // Makes room for `colliders` indexed at once, each on a node of its own under an anchor of its
  // own, so that indexing them later allocates nothing.
  void reserve(std::size_t colliders);

  // Reads the transforms reported through noteMoved since the last sync and refreshes
  // the bounds that depend on them.
  void sync();
  // The transform's local placement or parent changed (O(1); ignored unless it is indexed).
  void noteMoved(const Transform& t);
  // Transforms report their own changes, so a step reads only what moved.
  void transformChanged(Transform& t) override { noteMoved(t); }
  // A second index over the same transforms took one over: this one finds its node in lost_.
  void observerReplaced(Transform& t) override;
  // The collider's world placement now (cached per transform revision).
  const ColliderPose& pose(int slot);

  // Colliders whose bounds meet a sphere of `radius` swept from a to b (world).
  void querySweptSphere(const glm::vec3& a, const glm::vec3& b, float radius, SphereVisitor& v);
  // Walks colliders near the ray nearest-first where it can, pruning past the best hit.
  // `dir` must be unit length; returns the best distance found (maxT when none).
  float queryRay(const glm::vec3& origin, const glm::vec3& dir, float maxT, RayVisitor& v);

 private:
  void inspect(Node* n);
  Node* find(const Transform& t) const;  // the node of an indexed transform, else nullptr
  Node* nodeFor(Transform& t);           // finds or creates (with its ancestors)
  Node* newNode(Transform* t);
  Node* makeNode();
  void attach(Node* n, Node* parent);
  void detach(Node* n);
  void release(Node* n);  // frees a node that no longer holds any collider below
  void addCount(Node* n, int delta);
  void markOwn(Node* n);
  void markPlacement(Node* n);
  void enqueue(Node* n);
  void update(Node* n);
  void resort(Node* n);
  void kidChanged(Node* parent, Node* kid);
  YBound colliderBound(const ColliderRecord& r) const;
  void collectSlots(const Node* n, std::vector<int>& out) const;
  void walkSphere(Node* n, const Affine& l, const glm::vec3& a, const glm::vec3& b, float r, SphereVisitor& v);
  void walkRay(Node* n, const Affine& l, const glm::vec3& o, const glm::vec3& d, float& best, RayVisitor& v);

  std::vector<ColliderRecord> records_;
  std::vector<int> freeSlots_;
  std::size_t live_ = 0;
  Node root_;  // virtual: its kids are the root transforms' nodes
  std::vector<Node*> changed_;
  std::vector<Node*> nodes_;  // every node ever made, for freeing
  std::vector<Node*> freeNodes_;
  std::vector<Node*> pendingFree_;  // released since the last sync; reusable after it
  bool hasDead_ = false;
  std::vector<int> scratchSlots_;
  // Nodes whose transform's observer word another observer took (two indices over the same
  // objects, as in tests); empty otherwise.
  std::unordered_map<const Transform*, Node*> lost_;
};

// Bound of a collider's shape in its node's space; `nodeScale` is the node's own local scale,
// whose unevenness round shapes take as their largest axis.
YBound localShapeBound(const Collider& c, const glm::vec3& nodeScale);
// The collider's shape in the rigid frame of its node, scaled by the node's world scale.
Shape scaledShape(const Collider& c, const glm::vec3& worldScale);
// The collider's world placement as its transform stands now (uncached).
ColliderPose makePose(const Collider& c);
// The bound `b` (in a node's space) seen from the node's parent, given the node's placement.
YBound mapBound(const YBound& b, const glm::vec3& p, const glm::quat& q, const glm::vec3& s);

}  // namespace eng::phys
