// The read-ahead: one thread, a table of files by path, a condition to wait on.
#include "engine/audio/clip_prefetch.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {
namespace {

struct Entry {
  bool done = false;
  PrefetchedClip result;
};

struct Prefetch {
  std::mutex mutex;
  std::condition_variable ready;
  std::map<std::string, Entry> files;  // by lexically normal path
  bool listed = true;                  // false while the folder is being listed
  std::thread reader;
  ~Prefetch() {
    if (reader.joinable()) reader.join();
  }
};

Prefetch& prefetch() {
  static Prefetch p;
  return p;
}

std::string keyOf(const std::filesystem::path& file) { return file.lexically_normal().string(); }

}  // namespace

void prefetchClipFolder(const std::filesystem::path& folder) {
  Prefetch& p = prefetch();
  if (p.reader.joinable()) p.reader.join();
  {
    std::lock_guard lock(p.mutex);
    p.listed = false;
  }
  // Even the folder is listed on the thread: a load waits for the list before it looks.
  p.reader = std::thread([&p, folder] {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
      if (e.path().extension() == ".wav" && e.is_regular_file(ec)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    {
      std::lock_guard lock(p.mutex);
      for (const auto& f : files) p.files[keyOf(f)] = Entry{};
      p.listed = true;
    }
    p.ready.notify_all();
    for (const auto& f : files) {
      PrefetchedClip read;
      read.clip = AudioClip::read(f, &read.error);
      std::lock_guard lock(p.mutex);
      if (auto it = p.files.find(keyOf(f)); it != p.files.end()) it->second = Entry{true, std::move(read)};
      p.ready.notify_all();
    }
  });
}

std::optional<PrefetchedClip> takePrefetchedClip(const std::filesystem::path& file) {
  Prefetch& p = prefetch();
  std::unique_lock lock(p.mutex);
  p.ready.wait(lock, [&] { return p.listed; });
  auto it = p.files.find(keyOf(file));
  if (it == p.files.end()) return std::nullopt;
  p.ready.wait(lock, [&] { return it->second.done; });
  PrefetchedClip taken = std::move(it->second.result);
  p.files.erase(it);
  return taken;
}

}  // namespace eng
