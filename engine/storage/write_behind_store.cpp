// The in-memory values, the commit schedule, retries and the one notice to the player.
#include "engine/storage/write_behind_store.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {
namespace {
// Answers reads from a key-sorted vector in memory and marks changed entries dirty until the
// back-end's persist() reports success. Loaders fill the same vector without marking anything,
// while setters and deletes go through changed(), which starts the commit clock. tick() moves that
// clock and calls commit() when it is due; a failure goes to settleFailure(), which leaves the
// changes pending and sets the pace of retries. Negative times mean "not running".
bool keyLess(const std::string& a, const std::string& b) { return a < b; }
}  // namespace

WriteBehindStore::WriteBehindStore() { entries_.reserve(128); }

// Binary search, so entries_ must stay sorted by key. The pointer lasts only until an entry is
// inserted or commit() erases deleted ones.
WriteBehindStore::Entry* WriteBehindStore::find(const std::string& key) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const std::string& k) { return keyLess(e.key, k); });
  return it != entries_.end() && it->key == key ? &*it : nullptr;
}

const WriteBehindStore::Entry* WriteBehindStore::find(const std::string& key) const {
  return const_cast<WriteBehindStore*>(this)->find(key);
}

WriteBehindStore::Entry& WriteBehindStore::upsert(const std::string& key) {
  // Past the last key (values loaded in key order): no search, and nothing moves.
  if (entries_.empty() || keyLess(entries_.back().key, key)) {
    Entry& e = entries_.emplace_back();
    e.key = key;
    return e;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, const std::string& k) { return keyLess(e.key, k); });
  if (it != entries_.end() && it->key == key) return *it;
  // Absent until written: a first write of 0 must not look like a rewrite of the same value.
  Entry e;
  e.key = key;
  // Inserting at the lower bound keeps the order: "b" goes before "c" in {"a", "c"}. Entries
  // behind it move, so references taken earlier no longer hold.
  return *entries_.insert(it, std::move(e));
}

bool WriteBehindStore::hasKey(const std::string& key) const {
  const Entry* e = find(key);
  return e && e->present;
}

std::int32_t WriteBehindStore::getInt(const std::string& key, std::int32_t fallback) const {
  const Entry* e = find(key);
  return e && e->present && e->kind == Kind::Int ? e->number : fallback;
}

std::string WriteBehindStore::getString(const std::string& key, const std::string& fallback) const {
  const Entry* e = find(key);
  return e && e->present && e->kind == Kind::Text ? e->text : fallback;
}

// Call after every edit of an entry. The dirty test counts a key once however often it changes
// before a commit.
void WriteBehindStore::changed(Entry& e) {
  if (!e.dirty) {
    e.dirty = true;
    ++pendingCount_;
  }
  // Only the first unsaved change starts the clock, so a steady stream of writes cannot put the
  // commit off: after changes at 3.0 and 3.4, the delay runs from 3.0.
  if (changedAt_ < 0) changedAt_ = now_;
}

void WriteBehindStore::setInt(const std::string& key, std::int32_t value) {
  Entry& e = upsert(key);
  if (e.present && e.kind == Kind::Int && e.number == value && !e.dirty) return;
  e.present = true;
  e.kind = Kind::Int;
  e.number = value;
  e.text.clear();
  changed(e);
}

void WriteBehindStore::setString(const std::string& key, const std::string& value) {
  Entry& e = upsert(key);
  if (e.present && e.kind == Kind::Text && e.text == value && !e.dirty) return;
  e.present = true;
  e.kind = Kind::Text;
  e.text = value;
  changed(e);
}

void WriteBehindStore::deleteKey(const std::string& key) {
  Entry* e = find(key);
  if (!e || !e->present) return;
  // The entry stays as a dirty, absent marker so persist() knows to delete the stored key;
  // commit() erases it after success.
  e->present = false;
  changed(*e);
}

void WriteBehindStore::deleteAll() {
  for (Entry& e : entries_) {
    e.present = false;
    changed(e);
  }
  // Kept apart from the entries so that persist() is also told to clear the storage itself. It
  // stays set until a commit succeeds.
  wipe_ = true;
  if (changedAt_ < 0) changedAt_ = now_;
}

void WriteBehindStore::loadInt(const std::string& key, std::int32_t value) {
  Entry& e = upsert(key);
  e.present = true;
  e.kind = Kind::Int;
  e.number = value;
}

void WriteBehindStore::loadText(const std::string& key, const std::string& value) {
  Entry& e = upsert(key);
  e.present = true;
  e.kind = Kind::Text;
  e.text = value;
}

// Records a key whose value could not be read: hasKey() finds it, but both getters return their
// fallback.
void WriteBehindStore::loadForeign(const std::string& key) {
  Entry& e = upsert(key);
  e.present = true;
  e.kind = Kind::Foreign;
}

void WriteBehindStore::markAllChanged() {
  for (Entry& e : entries_)
    if (e.kind != Kind::Foreign) changed(e);
}

bool WriteBehindStore::commit() {
  if (!hasPending()) return true;
  const Outcome o = persist(entries_, false, wipe_);
  if (o.problem != SaveProblem::None) {
    // Dirty flags, deletion markers and wipe_ are left as they are, so the next attempt covers the
    // same changes and newer ones.
    settleFailure(o);
    return false;
  }
  for (Entry& e : entries_) e.dirty = false;
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.present; }),
                 entries_.end());
  pendingCount_ = 0;
  wipe_ = false;
  changedAt_ = -1;
  triedAt_ = -1;
  busySince_ = -1;
  if (problem_ != SaveProblem::None) {
    log::info("storage: " + where() + ": saving works again; every change is kept");
    problem_ = SaveProblem::None;
    detail_.clear();
  }
  return true;
}

void WriteBehindStore::settleFailure(const Outcome& o) {
  triedAt_ = now_;
  // Keeps the start of an unbroken run of Busy failures; any other problem ends the run.
  if (o.problem == SaveProblem::Busy && busySince_ < 0) busySince_ = now_;
  if (o.problem != SaveProblem::Busy) busySince_ = -1;
  // Retries that fail the same way log nothing more.
  if (o.problem != problem_ || o.detail != detail_) {
    log::error("storage: " + where() + ": cannot save " + std::to_string(pendingCount_) +
               " changed values (kept in memory and tried again): " + o.detail);
  }
  problem_ = o.problem;
  detail_ = o.detail;
  // A lock another program holds is usually let go soon; only one held for long is news.
  const bool worthTelling = problem_ != SaveProblem::Busy || now_ - busySince_ >= kBusyPatience;
  // A short lock returns here without setting told_, so a later failure can still reach the
  // player.
  if (told_ || !worthTelling) return;
  told_ = true;
  const std::string message = describeSaveProblem(problem_);
  log::error("storage: told the player: " + message);
  if (notice_) notice_(message);
}

void WriteBehindStore::tick(double seconds) {
  if (seconds < now_) {  // a new world's clock starts again from 0
    // Without this, a change at 499.5 followed by a clock restarting at 0 would wait until the new
    // clock had passed 499.5. Unset times are negative and stay so.
    if (changedAt_ > seconds) changedAt_ = seconds;
    if (triedAt_ > seconds) triedAt_ = seconds;
    if (busySince_ > seconds) busySince_ = seconds;
  }
  now_ = seconds;
  if (!hasPending()) return;
  if (changedAt_ < 0) changedAt_ = now_;
  if (problem_ != SaveProblem::None) {
    // After a failure the delay runs from the last attempt; changedAt_ is already old and would
    // cause a retry on every frame.
    if (now_ - triedAt_ >= kCommitDelay) commit();
    return;
  }
  if (now_ - changedAt_ >= kCommitDelay) commit();
}

SaveStatus WriteBehindStore::status() const { return {problem_, detail_, hasPending()}; }

}  // namespace eng
