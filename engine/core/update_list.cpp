// Update lists: sorted insertion, holes filled in place or swept out in bulk.
#include "engine/core/update_list.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

// Keeps entries_ sorted by key, so joining and leaving find their place by binary search. While a
// walk goes over entries_ by index, joins wait in pending_ and departures only null their entry,
// so nothing shifts under it; settle then merges the waiting ones.
std::uint64_t UpdateList::keyOf(const Component& c) { return c.order_; }

void UpdateList::reserve(std::size_t n) {
  entries_.reserve(n);
  pending_.reserve(n / 4 + 16);
}

void UpdateList::join(Component& c) {
  if (c.*listed_) return;
  c.*listed_ = true;
  if (walking_)
    pending_.push_back(&c);
  else
    insert(c);
}

void UpdateList::insert(Component& c) {
  const std::uint64_t key = keyOf(c);
  // With keys 1, 3 (hole), 7, key 5 lands on 7 and overwrites the hole before it, leaving 1, 5, 7
  // still ascending.
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, std::uint64_t k) { return e.key < k; });
  // A hole on either side can take it without moving the rest.
  if (at != entries_.begin() && !std::prev(at)->c) {
    *std::prev(at) = {key, &c};
    --holes_;
  } else if (at != entries_.end() && !at->c) {
    *at = {key, &c};
    --holes_;
  } else {
    entries_.insert(at, {key, &c});
  }
}

void UpdateList::forget(Component& c) {
  if (!(c.*listed_)) return;
  c.*listed_ = false;
  const std::uint64_t key = keyOf(c);
  auto at = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, std::uint64_t k) { return e.key < k; });
  // Holes keep their key, so several entries may share one; the pointer decides.
  for (; at != entries_.end() && at->key == key; ++at)
    if (at->c == &c) {
      at->c = nullptr;
      ++holes_;
      return;
    }
  // Listed but without an entry: it joined during a walk and still waits here.
  pending_.erase(std::remove(pending_.begin(), pending_.end(), &c), pending_.end());
}

void UpdateList::settle() {
  // 40 holes among 70 entries are swept out; among 100 they stay for insert to reuse.
  if (holes_ > 32 && holes_ * 2 > entries_.size()) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.c; }),
                   entries_.end());
    holes_ = 0;
  }
  for (Component* c : pending_) insert(*c);
  pending_.clear();
}

}  // namespace eng
