// The collider index: node bookkeeping, reported changes, bound upkeep and the two walks.
#include "engine/physics/collider_index.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace eng::phys {

namespace {

constexpr float kEps = 1e-4f;  // slack on bounds: float error in the placements they went through
// Room a new node starts with: kids for a ring's pieces and anchors, colliders for a compound
// piece; so a node handed out again mid-level seldom grows (released nodes keep what they grew to).
constexpr std::size_t kNodeRoom = 32;
constexpr std::size_t kColliderRoom = 4;

// GLM matrices index as [column][row], so this picks one component out of each column. The square
// root of the result is how far a world ball of radius 1 reaches along that local axis, which is
// how walkSphere uses it.
float rowLength2(const glm::mat3& m, int row) {
  return m[0][row] * m[0][row] + m[1][row] * m[1][row] + m[2][row] * m[2][row];
}

// Distance from the origin to the segment a-b in the xz plane.
float segmentAxisDistance(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec2 p(a.x, a.z), q(b.x, b.z);
  const glm::vec2 e = q - p;
  const float ee = glm::dot(e, e);
  // Projects the origin onto the segment and clamps to its ends. A vertical or zero-length sweep
  // has ee of 0 and takes its first point, which avoids dividing by zero.
  float t = ee > 0 ? -glm::dot(p, e) / ee : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  return glm::length(p + e * t);
}

// Entry parameter of the ray into a bound (slab x cylinder), or +inf when it misses within best.
float rayEntry(const glm::vec3& o, const glm::vec3& d, const YBound& b, float best) {
  // The stretch t0 to t1 starts as 0 to best and is cut down first by the slab, then by the
  // cylinder. An origin already inside the bound gives 0.
  float t0 = 0, t1 = best;
  const float lo = b.lo - kEps, hi = b.hi + kEps;
  if (std::abs(d.y) < 1e-12f) {
    if (o.y < lo || o.y > hi) return INFINITY;
  } else {
    float ta = (lo - o.y) / d.y, tb = (hi - o.y) / d.y;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  const float r = b.radial + kEps;
  const float a = d.x * d.x + d.z * d.z;
  const float c = o.x * o.x + o.z * o.z - r * r;
  // A ray parallel to the y axis never changes its distance from it, so it is either inside the
  // cylinder all along or misses.
  if (a < 1e-12f) {
    if (c > 0) return INFINITY;
  } else {
    // Half-b form of the quadratic. With o.x = -5, d = (1, 0, 0) and r = 1 (slack aside): a = 1,
    // bb = -5, c = 24, disc = 1, so the ray enters at 4 and leaves at 6.
    const float bb = o.x * d.x + o.z * d.z;
    const float disc = bb * bb - a * c;
    if (disc < 0) return INFINITY;
    const float sq = std::sqrt(disc);
    t0 = std::max(t0, (-bb - sq) / a);
    t1 = std::min(t1, (-bb + sq) / a);
  }
  return t0 <= t1 ? t0 : INFINITY;
}

// World-to-local map of a child from its parent's, through the child's local placement.
bool childAffine(const Node& k, const Affine& parent, Affine& out) {
  if (k.ls.x == 0 || k.ls.y == 0 || k.ls.z == 0) return false;  // flattened: nothing to hit
  const glm::mat3 rt = glm::transpose(glm::mat3_cast(k.lr));
  glm::mat3 m = rt;
  for (int c = 0; c < 3; ++c) m[c] /= k.ls;  // S^-1 * R^T: scale each row
  out.a = m * parent.a;
  out.b = m * (parent.b - k.lp);
  return true;
}

// Lets both walks skip a whole subtree whose object is being destroyed while its colliders are
// still indexed.
bool going(const Node* n) { return n->t && n->t->gameObject().destroying(); }

}  // namespace

void YBound::add(const YBound& b) {
  if (b.empty()) return;
  lo = std::min(lo, b.lo);
  hi = std::max(hi, b.hi);
  radial = std::max(radial, b.radial);
}

YBound mapBound(const YBound& b, const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  if (b.empty()) return b;
  YBound out;
  if (std::abs(q.x) < 1e-7f && std::abs(q.z) < 1e-7f) {
    // Turned about y only: heights keep, the radius moves with the offset.
    const float a = p.y + s.y * b.lo, c = p.y + s.y * b.hi;
    // A negative y scale turns the interval over, hence the min and max.
    out.lo = std::min(a, c);
    out.hi = std::max(a, c);
    // The offset's length plus the scaled radius covers any turn about y: p = (3, 2, 4) with unit
    // scale and radial 2 gives 5 + 2 = 7. The quaternion plays no part, so a spinning node gets
    // exactly the same bound each time.
    out.radial = glm::length(glm::vec2(p.x, p.z)) + b.radial * std::max(std::abs(s.x), std::abs(s.z));
    return out;
  }
  const glm::mat3 r = glm::mat3_cast(q);
  // Once tilted, the cylinder is replaced by the box around it. Height and distance from the axis
  // both peak at a box corner, so eight points are enough; the result may be larger than the exact
  // bound but not smaller.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner((i & 1) ? b.radial : -b.radial, (i & 2) ? b.hi : b.lo, (i & 4) ? b.radial : -b.radial);
    const glm::vec3 w = r * (corner * s) + p;
    out.lo = std::min(out.lo, w.y);
    out.hi = std::max(out.hi, w.y);
    out.radial = std::max(out.radial, glm::length(glm::vec2(w.x, w.z)));
  }
  return out;
}

ColliderIndex::ColliderIndex() {
  // The root has no transform and no colliders of its own, so it starts with nothing to refresh.
  // The first attach marks its order dirty.
  root_.ownDirty = root_.orderDirty = root_.placementDirty = false;
  root_.kids.reserve(kNodeRoom);
  root_.kidLo.reserve(kNodeRoom);
  root_.kidHi.reserve(kNodeRoom);
  root_.maxHi.reserve(kNodeRoom);
  root_.dirtyKids.reserve(kNodeRoom);
  records_.reserve(256);
  nodes_.reserve(256);
  changed_.reserve(64);
}

ColliderIndex::~ColliderIndex() {
  // Transforms that outlive the index forget it.
  for (Node* n : nodes_) {
    // observerReplaced ignores dead nodes, so marking first keeps lost_ untouched if letting go of
    // the transform calls back. The observer test below leaves a transform alone once another
    // observer has taken it.
    n->dead = true;
    if (n->t && n->t->observer() == this) n->t->setObserver(nullptr);
  }
  for (Node* n : nodes_) delete n;
}

void ColliderIndex::observerReplaced(Transform& t) {
  auto* n = static_cast<Node*>(t.observerData());
  // The node is still valid, but the transform's observer word will no longer lead to it, so find
  // needs this second route.
  if (n && n->t == &t && !n->dead) lost_[&t] = n;
}

Node* ColliderIndex::makeNode() {
  Node* n = new Node;
  nodes_.push_back(n);
  n->colliders.reserve(kColliderRoom);
  n->kids.reserve(kNodeRoom);
  n->kidLo.reserve(kNodeRoom);
  n->kidHi.reserve(kNodeRoom);
  n->maxHi.reserve(kNodeRoom);
  n->dirtyKids.reserve(kNodeRoom);
  return n;
}

void ColliderIndex::reserve(std::size_t colliders) {
  records_.reserve(colliders);
  freeSlots_.reserve(colliders);
  const std::size_t more = colliders > live_ ? colliders - live_ : 0;
  // Nodes in use plus two for each extra collider, its own and its anchor's. With 20 made, 4 free,
  // none pending and 10 colliders live, reserve(100) wants 16 + 180 = 196 nodes and makes 176
  // more.
  const std::size_t nodes = nodes_.size() - freeNodes_.size() - pendingFree_.size() + 2 * more;
  if (nodes > nodes_.size()) {
    nodes_.reserve(nodes);
    freeNodes_.reserve(nodes);
    while (nodes_.size() < nodes) freeNodes_.push_back(makeNode());
  }
  // Every list of nodes may come to hold them all.
  freeNodes_.reserve(nodes_.size());
  pendingFree_.reserve(nodes_.size());
  changed_.reserve(nodes_.size());
  scratchSlots_.reserve(colliders);
}

Node* ColliderIndex::newNode(Transform* t) {
  Node* n;
  if (!freeNodes_.empty()) {
    n = freeNodes_.back();
    freeNodes_.pop_back();
    // Clearing keeps the capacity, so a reused node can take new kids without allocating.
    n->colliders.clear();
    n->kids.clear();
    n->kidLo.clear();
    n->kidHi.clear();
    n->maxHi.clear();
    n->dirtyKids.clear();
    n->own = n->kidsBound = n->inParent = YBound{};
  } else {
    n = makeNode();
  }
  n->t = t;
  n->parent = nullptr;
  n->indexInParent = -1;
  n->subtreeColliders = 0;
  // This copy is what inspect later compares with the transform to see whether anything really
  // changed.
  n->lp = t->localPosition();
  n->lr = t->localRotation();
  n->ls = t->localScale();
  n->lparent = t->parent();
  n->ownDirty = n->orderDirty = n->placementDirty = true;
  n->queued = false;
  n->reported = false;
  n->dead = false;
  t->setObserver(this, n);
  return n;
}

Node* ColliderIndex::find(const Transform& t) const {
  if (t.observer() == this) return static_cast<Node*>(t.observerData());
  if (lost_.empty()) return nullptr;
  auto it = lost_.find(&t);
  return it == lost_.end() ? nullptr : it->second;
}

// Creates missing ancestors first, by recursion, so each new node has a parent to hang from. New
// nodes count zero colliders; the caller must follow with addCount, as add and inspect do, because
// release takes zero to mean unused.
Node* ColliderIndex::nodeFor(Transform& t) {
  if (Node* n = find(t)) return n;
  Node* n = newNode(&t);
  Node* p = t.parent() ? nodeFor(*t.parent()) : &root_;
  attach(n, p);
  return n;
}

void ColliderIndex::enqueue(Node* n) {
  // A queued node has all its ancestors queued too, up to the root, so the climb can stop at the
  // first one found. Many changes under one parent therefore cost one climb.
  while (n != &root_ && !n->queued) {
    n->queued = true;
    n->parent->dirtyKids.push_back(n);
    n = n->parent;
  }
}

void ColliderIndex::attach(Node* n, Node* p) {
  n->parent = p;
  n->indexInParent = static_cast<int>(p->kids.size());
  p->kids.push_back(n);
  // Placeholders that keep the four lists the same length. An infinite low end at the back keeps
  // kidLo sorted, and the resort forced below puts in the real values.
  p->kidLo.push_back(INFINITY);
  p->kidHi.push_back(-INFINITY);
  p->maxHi.push_back(p->maxHi.empty() ? -INFINITY : p->maxHi.back());
  p->orderDirty = true;
  n->placementDirty = true;
  n->queued = false;
  enqueue(n);
}

void ColliderIndex::detach(Node* n) {
  Node* p = n->parent;
  if (!p) return;
  // The kid's entry becomes a hole the next resort closes: a ring going back to its pool
  // takes its pieces out one by one, and closing the gap each time shifts the rest again.
  // Its low end stays, so the order holds for the searches; its top drops below everything,
  // so no walk enters it; the running maxima above it may stay loose.
  const auto i = static_cast<std::size_t>(n->indexInParent);
  p->kids[i] = nullptr;
  p->kidHi[i] = -INFINITY;
  // A detached node left in dirtyKids would still be updated through its old parent, with an index
  // of -1.
  if (n->queued) {
    auto& dk = p->dirtyKids;
    dk.erase(std::remove(dk.begin(), dk.end(), n), dk.end());
    n->queued = false;
  }
  p->orderDirty = true;
  enqueue(p);
  n->parent = nullptr;
  n->indexInParent = -1;
}

void ColliderIndex::addCount(Node* n, int delta) {
  for (; n && n != &root_; n = n->parent) n->subtreeColliders += delta;
}

void ColliderIndex::release(Node* n) {
  // Climbs as long as the ancestors are empty too, so a chain of anchors goes with its last
  // collider. Nodes are not deleted here, since changed_ may still point at them; sync tests dead
  // before it reads one.
  while (n && n != &root_ && n->subtreeColliders == 0) {
    Node* p = n->parent;
    detach(n);
    n->dead = true;
    if (n->t->observer() == this) n->t->setObserver(nullptr);
    if (!lost_.empty()) lost_.erase(n->t);
    n->t = nullptr;
    pendingFree_.push_back(n);
    hasDead_ = true;
    n = p;
  }
}

void ColliderIndex::markOwn(Node* n) {
  n->ownDirty = true;
  enqueue(n);
}

void ColliderIndex::markPlacement(Node* n) {
  n->placementDirty = true;
  enqueue(n);
}

int ColliderIndex::add(Collider& c, RigidBody* body) {
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<int>(records_.size());
    records_.emplace_back();
  }
  // Taken after the possible emplace_back, which can move the records and would leave an earlier
  // reference dangling.
  ColliderRecord& r = records_[slot];
  r.collider = &c;
  r.body = body;
  r.poseValid = false;  // bound and pose are worked out before they are read
  Node* n = nodeFor(c.transform());
  r.node = n;
  n->colliders.push_back(slot);
  addCount(n, 1);
  markOwn(n);
  ++live_;
  return slot;
}

void ColliderIndex::remove(int slot) {
  ColliderRecord& r = records_[slot];
  if (!r.collider) return;
  // Kept in a local because the record's node pointer is cleared before the node is released or
  // marked.
  Node* n = r.node;
  n->colliders.erase(std::remove(n->colliders.begin(), n->colliders.end(), slot), n->colliders.end());
  addCount(n, -1);
  r.collider = nullptr;
  r.node = nullptr;
  r.body = nullptr;
  r.poseValid = false;
  freeSlots_.push_back(slot);
  --live_;
  if (n->subtreeColliders == 0)
    release(n);
  else
    markOwn(n);
}

void ColliderIndex::shapeChanged(int slot) {
  ColliderRecord& r = records_[slot];
  if (!r.collider) return;
  r.poseValid = false;
  markOwn(r.node);
}

void ColliderIndex::collectSlots(const Node* n, std::vector<int>& out) const {
  out.insert(out.end(), n->colliders.begin(), n->colliders.end());
  for (const Node* k : n->kids)
    if (k) collectSlots(k, out);
}

void ColliderIndex::removeSubtree(const Transform& t, std::vector<Collider*>& removed) {
  // Every indexed collider's ancestors have nodes, so a transform without one has no indexed
  // colliders below it.
  const Node* n = find(t);
  if (!n) return;
  scratchSlots_.clear();
  // The slots are copied out first: remove edits the collider lists and may release nodes, this
  // one included, so the tree can't be walked while removing.
  collectSlots(n, scratchSlots_);
  for (int slot : scratchSlots_) {
    removed.push_back(records_[slot].collider);
    remove(slot);
  }
}

YBound ColliderIndex::colliderBound(const ColliderRecord& r) const { return localShapeBound(*r.collider, r.node->ls); }

void ColliderIndex::resort(Node* n) {
  auto& kids = n->kids;
  const auto holes = std::remove(kids.begin(), kids.end(), nullptr);
  // The parallel lists are only cut to length here; the last loop rewrites every entry from the
  // kids.
  if (holes != kids.end()) {
    kids.erase(holes, kids.end());
    n->kidLo.resize(kids.size());
    n->kidHi.resize(kids.size());
    n->maxHi.resize(kids.size());
  }
  for (std::size_t i = 1; i < kids.size(); ++i) {  // stable insertion sort: nearly sorted already
    Node* k = kids[i];
    std::size_t j = i;
    while (j > 0 && kids[j - 1]->inParent.lo > k->inParent.lo) {
      kids[j] = kids[j - 1];
      --j;
    }
    kids[j] = k;
  }
  // Rebuilt from nothing, which tightens a bound that kidChanged had let grow loose.
  n->kidsBound = YBound{};
  float m = -INFINITY;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    Node* k = kids[i];
    k->indexInParent = static_cast<int>(i);
    n->kidLo[i] = k->inParent.lo;
    n->kidHi[i] = k->inParent.hi;
    m = std::max(m, k->inParent.hi);
    n->maxHi[i] = m;
    n->kidsBound.add(k->inParent);
  }
  n->orderDirty = false;
}

void ColliderIndex::kidChanged(Node* n, Node* k) {
  if (n->orderDirty) return;  // a full resort follows
  const auto i = static_cast<std::size_t>(k->indexInParent);
  const float lo = k->inParent.lo;
  // With kidLo {0, 2, 5}, the middle kid may move to 4 and be patched in place, but moving to 6
  // breaks the order and leaves the work to resort.
  const bool ordered = (i == 0 || n->kidLo[i - 1] <= lo) && (i + 1 == n->kids.size() || lo <= n->kidLo[i + 1]);
  if (!ordered) {
    n->orderDirty = true;
    return;
  }
  n->kidLo[i] = lo;
  n->kidHi[i] = k->inParent.hi;
  float m = i > 0 ? n->maxHi[i - 1] : -INFINITY;
  for (std::size_t j = i; j < n->kids.size(); ++j) {
    const float nm = std::max(m, n->kidHi[j]);
    // Once a running maximum comes out as it was, the later ones hold as well. With tops {3, 7,
    // 5}, raising the first to 4 rewrites maxHi[0] and stops at index 1, where the maximum is
    // still 7.
    if (j > i && nm == n->maxHi[j]) break;
    n->maxHi[j] = nm;
    m = nm;
  }
  n->kidsBound.add(k->inParent);  // grows only: a loose bound stays correct
}

// Works from the bottom up along queued kids: each kid's bound must be final before this node
// sorts its kids, joins their bounds with its own and maps the sum into its parent's space.
void ColliderIndex::update(Node* n) {
  for (std::size_t i = 0; i < n->dirtyKids.size(); ++i) {
    Node* k = n->dirtyKids[i];
    k->queued = false;
    const YBound before = k->inParent;
    update(k);
    // A kid whose bound came out the same, such as one merely turned about y, leaves this node's
    // lists alone.
    if (k->inParent != before) kidChanged(n, k);
  }
  n->dirtyKids.clear();
  if (n->orderDirty) resort(n);
  if (n == &root_) return;
  // Collider bounds depend on the node's own scale, so a changed placement recomputes them too.
  if (n->ownDirty || (n->placementDirty && !n->colliders.empty())) {
    n->own = YBound{};
    for (int slot : n->colliders) {
      ColliderRecord& r = records_[slot];
      r.bound = colliderBound(r);
      n->own.add(r.bound);
    }
    n->ownDirty = false;
  }
  YBound content = n->own;
  content.add(n->kidsBound);
  n->inParent = mapBound(content, n->lp, n->lr, n->ls);
  n->placementDirty = false;
}

void ColliderIndex::noteMoved(const Transform& t) {
  Node* n = find(t);
  // The flag keeps a node in changed_ once however often it moves between syncs. Nothing is read
  // from the transform until then.
  if (!n || n->reported) return;
  n->reported = true;
  changed_.push_back(n);
}

void ColliderIndex::inspect(Node* n) {
  Transform& t = *n->t;
  if (t.parent() != n->lparent) {
    n->lparent = t.parent();
    n->lp = t.localPosition();
    n->lr = t.localRotation();
    n->ls = t.localScale();
    const int count = n->subtreeColliders;
    // The old parent is remembered because detach clears the link, and its chain loses this
    // subtree's count before the new chain gains it.
    Node* old = n->parent;
    addCount(old, -count);
    detach(n);
    Node* np = t.parent() ? nodeFor(*t.parent()) : &root_;
    attach(n, np);
    addCount(np, count);
    // Must come after the new chain has its count. Moving a node from B up to B's parent A can
    // bring A to zero for a moment; released any earlier, A would be thrown away while it is the
    // new parent.
    release(old);
    return;
  }
  if (t.localPosition() != n->lp || t.localRotation() != n->lr || t.localScale() != n->ls) {
    n->lp = t.localPosition();
    n->lr = t.localRotation();
    n->ls = t.localScale();
    markPlacement(n);
  }
}

void ColliderIndex::sync() {
  if (hasDead_) {
    freeNodes_.insert(freeNodes_.end(), pendingFree_.begin(), pendingFree_.end());
    pendingFree_.clear();
    hasDead_ = false;
  }
  for (std::size_t i = 0; i < changed_.size(); ++i) {
    Node* n = changed_[i];
    n->reported = false;
    // A dead node has no transform left, so inspecting it would follow a null pointer.
    if (!n->dead) inspect(n);
  }
  changed_.clear();
  if (!root_.dirtyKids.empty() || root_.orderDirty) update(&root_);
}

const ColliderPose& ColliderIndex::pose(int slot) {
  ColliderRecord& r = records_[slot];
  const Transform& t = r.collider->transform();
  // Read the revision with the matrix clean: from then on any change bumps it.
  t.localToWorld();
  const std::uint32_t rev = t.revision();
  // The revision covers the transform; a changed shape is caught by poseValid, which shapeChanged
  // clears. The returned reference points into records_, so don't hold it across an add.
  if (r.poseValid && rev == r.poseRevision) return r.pose;
  r.pose = makePose(*r.collider);
  r.poseRevision = rev;
  r.poseValid = true;
  return r.pose;
}

void ColliderIndex::walkSphere(Node* n, const Affine& l, const glm::vec3& a, const glm::vec3& b, float r,
                               SphereVisitor& v) {
  const glm::vec3 la = l.point(a), lb = l.point(b);
  // The world ball becomes an ellipsoid in local space, and this is its half height. At a y scale
  // of 2 the row has length 0.5, so a world radius of 1 becomes 0.5 here.
  const float ry = r * std::sqrt(rowLength2(l.a, 1)) + kEps;
  const float rxz = r * std::sqrt(rowLength2(l.a, 0) + rowLength2(l.a, 2)) + kEps;
  const float ylo = std::min(la.y, lb.y) - ry, yhi = std::max(la.y, lb.y) + ry;
  const float axis = segmentAxisDistance(la, lb);
  for (int slot : n->colliders) {
    const YBound& bd = records_[slot].bound;
    if (bd.hi >= ylo && bd.lo <= yhi && axis <= bd.radial + rxz) v.collider(slot);
  }
  if (n->kids.empty()) return;
  // Kids from end on start above the sweep. Going down from there, the walk stops when maxHi falls
  // below ylo, since no earlier kid can reach higher. With kidLo {0, 2, 5}, maxHi {1, 9, 9} and
  // heights 3 to 4, it looks at index 1 and stops at index 0.
  auto end = std::upper_bound(n->kidLo.begin(), n->kidLo.end(), yhi);
  for (auto i = static_cast<std::ptrdiff_t>(end - n->kidLo.begin()) - 1; i >= 0 && n->maxHi[i] >= ylo; --i) {
    // Also what keeps the walk off detached kids: their top is minus infinity, so their null
    // pointer is never followed.
    if (n->kidHi[i] < ylo) continue;
    Node* k = n->kids[i];
    if (axis > k->inParent.radial + rxz || going(k)) continue;
    if (k->kids.empty() && k->colliders.size() == 1) {
      v.collider(k->colliders[0]);  // a lone piece: its bound was just tested here
      continue;
    }
    Affine kl;
    if (childAffine(*k, l, kl)) walkSphere(k, kl, a, b, r, v);
  }
}

void ColliderIndex::querySweptSphere(const glm::vec3& a, const glm::vec3& b, float radius, SphereVisitor& v) {
  // The root's space is the world, hence the identity map. Visitors are called on bounds alone and
  // must make the exact test themselves.
  walkSphere(&root_, Affine{}, a, b, radius, v);
}

void ColliderIndex::walkRay(Node* n, const Affine& l, const glm::vec3& o, const glm::vec3& d, float& best,
                            RayVisitor& v) {
  // The local direction is deliberately not normalized: ray parameters then mean world distance in
  // every node, so best can be shared down the whole walk.
  const glm::vec3 lo = l.point(o), ld = l.dir(d);
  for (int slot : n->colliders)
    if (rayEntry(lo, ld, records_[slot].bound, best) <= best) best = v.collider(slot, best);
  const auto count = static_cast<std::ptrdiff_t>(n->kids.size());
  if (count == 0) return;
  auto visit = [&](std::ptrdiff_t i) {
    Node* k = n->kids[i];
    // A miss comes back as infinity and so fails against any finite best. Holes need the null test
    // here, because the ray loops don't all check kidHi.
    if (!k || going(k) || rayEntry(lo, ld, k->inParent, best) > best) return;
    if (k->kids.empty() && k->colliders.size() == 1) {
      best = v.collider(k->colliders[0], best);  // a lone piece: its bound was just tested here
      return;
    }
    Affine kl;
    if (childAffine(*k, l, kl)) walkRay(k, kl, o, d, best, v);
  };
  if (ld.y < -1e-12f) {
    // Downward: highest first; stop once the ray reaches the tallest rest only after the best hit.
    auto end = std::upper_bound(n->kidLo.begin(), n->kidLo.end(), lo.y + kEps);
    for (auto i = static_cast<std::ptrdiff_t>(end - n->kidLo.begin()) - 1; i >= 0; --i) {
      const float top = n->maxHi[i];
      // Ray distance to the height of the tallest kid left. From y = 10 with top = 4 and ld.y =
      // -0.5 it is 12, so a hit already found at 11 ends the loop.
      const float reach = top >= lo.y ? 0 : (lo.y - top) / -ld.y;
      if (reach > best + kEps) break;
      visit(i);
    }
  } else if (ld.y > 1e-12f) {
    // maxHi never decreases, so a binary search can skip the leading kids that all end below the
    // origin. From there kidLo rises, and with it the distance, which makes the break valid.
    auto begin = std::lower_bound(n->maxHi.begin(), n->maxHi.end(), lo.y - kEps);
    for (auto i = static_cast<std::ptrdiff_t>(begin - n->maxHi.begin()); i < count; ++i) {
      const float bottom = n->kidLo[i];
      const float reach = bottom <= lo.y ? 0 : (bottom - lo.y) / ld.y;
      if (reach > best + kEps) break;
      visit(i);
    }
  } else {
    auto end = std::upper_bound(n->kidLo.begin(), n->kidLo.end(), lo.y + kEps);
    // A level ray meets kids in no useful height order, so there is no stop on best; each kid
    // spanning this height goes to visit, which still prunes by distance.
    for (auto i = static_cast<std::ptrdiff_t>(end - n->kidLo.begin()) - 1; i >= 0 && n->maxHi[i] >= lo.y - kEps; --i)
      if (n->kidHi[i] >= lo.y - kEps) visit(i);
  }
}

float ColliderIndex::queryRay(const glm::vec3& origin, const glm::vec3& dir, float maxT, RayVisitor& v) {
  float best = maxT;
  walkRay(&root_, Affine{}, origin, dir, best, v);
  return best;
}

}  // namespace eng::phys
