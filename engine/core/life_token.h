// Life tokens: the shared flag that Ref<T> handles, owned scheduler tasks and tweens watch to
// tell that an object or component is gone. Their control blocks come from a free list that
// only grows, so objects made, destroyed or recycled while a level runs stay off the heap once
// the list is warm. Single-threaded like the rest of the world, but safe to drop from any thread.
#pragma once
#include <cstddef>
#include <memory>

namespace eng {

std::shared_ptr<const void> makeLifeToken();
// Makes sure `count` tokens can be made from now on without touching the heap.
void reserveLifeTokens(std::size_t count);
// Tokens that can be made without touching the heap.
std::size_t spareLifeTokens();

}  // namespace eng
