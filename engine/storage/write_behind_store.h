// The values of a lasting store held in memory, with the schedule that makes changes lasting:
// reads never touch the back-end, writes mark keys changed, and a commit hands every changed
// key to the back-end at once. A commit that fails keeps its changes and is tried again.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/store.h"

namespace eng {

class WriteBehindStore : public KeyValueStore {
 public:
  // Longest a change waits in memory before tick() commits it, in seconds.
  static constexpr double kCommitDelay = 1.0;
  // How long a lock held by another program is waited out quietly before the player hears.
  static constexpr double kBusyPatience = 5.0;

  bool hasKey(const std::string& key) const override;
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::string getString(const std::string& key, const std::string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  bool commit() override;
  void tick(double seconds) override;
  SaveStatus status() const override;

  // Told once per run, with a sentence for the player, when changes cannot be made lasting.
  void setNotice(std::function<void(const std::string& message)> notice) { notice_ = std::move(notice); }

 protected:
  enum class Kind { Int, Text, Foreign };  // Foreign: a value of a kind this store never writes
  struct Entry {
    std::string key;
    Kind kind = Kind::Int;
    std::int32_t number = 0;
    std::string text;
    // false: never written, or deleted and still to be deleted from the back-end
    bool present = false;
    bool dirty = false;
  };
  struct Outcome {
    SaveProblem problem = SaveProblem::None;
    std::string detail;
  };

  WriteBehindStore();
  // Makes the changed entries (every entry when `everything`) lasting, all or none; `wipe`
  // asks to remove every stored key first.
  virtual Outcome persist(const std::vector<Entry>& entries, bool everything, bool wipe) = 0;
  // Tells the back-end's own log line apart ("storage: <where>: ...").
  virtual std::string where() const = 0;

  // Fills the values read from the back-end at open; not changes.
  void loadInt(const std::string& key, std::int32_t value);
  void loadText(const std::string& key, const std::string& value);
  void loadForeign(const std::string& key);
  // Values kept from a damaged file: changes, so the fresh file gets them.
  void markAllChanged();
  bool hasPending() const { return pendingCount_ > 0 || wipe_; }
  std::vector<Entry>& entries() { return entries_; }

 private:
  Entry* find(const std::string& key);
  const Entry* find(const std::string& key) const;
  Entry& upsert(const std::string& key);
  void changed(Entry& e);
  void settleFailure(const Outcome& o);

  std::vector<Entry> entries_;  // sorted by key; room reserved so a running level adds none
  std::size_t pendingCount_ = 0;
  bool wipe_ = false;
  double now_ = 0;
  double changedAt_ = -1;  // when the oldest pending change was made (tick clock), -1: none
  double triedAt_ = -1;    // last failed attempt, so retries come a second apart
  double busySince_ = -1;
  SaveProblem problem_ = SaveProblem::None;
  std::string detail_;
  bool told_ = false;
  std::function<void(const std::string&)> notice_;
};

}  // namespace eng
