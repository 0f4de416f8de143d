// The persistent key-value store: integers and texts under text keys. One back-end is chosen
// at start-up (SQLite on desktop, browser storage on the web, memory in tests) and reached
// through eng::store().
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

// Why changes could not be made lasting; None once a commit has gone through.
enum class SaveProblem { None, DiskFull, SizeLimit, ReadOnly, Damaged, Busy, Other };

struct SaveStatus {
  SaveProblem problem = SaveProblem::None;
  std::string detail;    // what the back-end said, for the log
  bool pending = false;  // changes that are not lasting yet
};

// One plain sentence for the player: "Progress cannot be saved: the disk is full." and so on.
std::string describeSaveProblem(SaveProblem problem);

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  // The stored integer, or `fallback` when the key is absent or holds a text.
  virtual std::int32_t getInt(const std::string& key, std::int32_t fallback) const = 0;
  // The stored text, or `fallback` when the key is absent or holds an integer.
  virtual std::string getString(const std::string& key, const std::string& fallback) const = 0;
  // Writes change the values at once; they become lasting at the next commit.
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setString(const std::string& key, const std::string& value) = 0;
  virtual void deleteKey(const std::string& key) = 0;
  virtual void deleteAll() = 0;

  // Makes every change lasting now, in one go. False while changes stay pending (they are
  // kept and tried again); status() says why.
  virtual bool commit() { return true; }
  // A moment where a short stall goes unseen (a won level, a purchase, a pause): commit, and
  // let the back-end tidy its files first when that is due.
  virtual bool settle() { return commit(); }
  // The store's own schedule: commits what changed at most a second ago. `seconds` is a
  // steady clock (the world's unscaled time); called once a frame.
  virtual void tick(double /*seconds*/) {}
  // A moment after the first frame for checks of the lasting copy that opening left for later.
  virtual void verify() {}
  // The last commit of a run, which may wait a few seconds for a lock another program holds.
  virtual bool finish() { return commit(); }
  virtual SaveStatus status() const { return {}; }
};

// The store in use. Until one is installed a memory store serves (and logs once).
KeyValueStore& store();
// Installs `s` as the store in use; returns the previous one.
std::unique_ptr<KeyValueStore> installStore(std::unique_ptr<KeyValueStore> s);

}  // namespace eng
