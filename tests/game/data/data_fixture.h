// Shared set-up for the game's data-layer suites: a temp folder (store file, asset root), a
// fresh memory store, fresh process-wide singletons, log capture and a running world.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/resources/resources.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"
#include "engine/storage/store.h"
#include "game/audio/sound_manager.h"
#include "game/data/player_data.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/scenes/game_reset.h"
#include "game/tower/color_set_library.h"

namespace rf_test {
namespace fs = std::filesystem;

inline void writeFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A mono 16-bit PCM WAV of `seconds` of a quiet square wave.
inline void writeWav(const fs::path& p, double seconds, int rate = 22050) {
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::string b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
  };
  b += "RIFF";
  u32(36 + frames * 2);
  b += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  b += "data";
  u32(frames * 2);
  for (std::uint32_t i = 0; i < frames; ++i) u16(static_cast<std::uint16_t>((i / 50) % 2 ? 2000 : -2000));
  writeFile(p, b);
}

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir_ = fs::temp_directory_path() / ("ringfall-data-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "assets");
    writeFile(dir_ / "assets" / "manifest.json", "{}");
    previousRoot_ = eng::resources::assetRoot();
    eng::resources::setAssetRoot(dir_ / "assets");
    previousStore_ = eng::installStore(std::make_unique<eng::MemoryStore>());
    rf::ResetGameState();
    eng::log::startCapture();
    eng::log::clearCapture();
    world_ = std::make_unique<eng::World>();
  }

  void TearDown() override {
    world_.reset();
    rf::ResetGameState();
    eng::log::stopCapture();
    eng::log::clearCapture();
    eng::installStore(std::move(previousStore_));
    eng::resources::setAssetRoot(previousRoot_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  const fs::path& dir() const { return dir_; }
  fs::path assets() const { return dir_ / "assets"; }
  eng::World& world() { return *world_; }

  // Closes the store in use and opens prefs.db in the temp folder in its place.
  void useSqliteStore() {
    eng::installStore(nullptr);  // the old connection closes before the new one opens
    std::string error;
    auto s = eng::SqliteStore::openInFolder(dir_, &error);
    ASSERT_TRUE(s) << error;
    eng::installStore(std::move(s));
  }
  // A new run of the app on the same store file: singletons gone, the store reopened.
  void restartApp() {
    rf::ResetGameState();
    useSqliteStore();
  }

  static bool logged(const std::string& fragment) { return eng::log::capturedContains(fragment); }
  static std::string logText() {
    std::string all;
    for (const auto& l : eng::log::captured()) all += l + "\n";
    return all;
  }

 private:
  fs::path dir_;
  fs::path previousRoot_;
  std::unique_ptr<eng::KeyValueStore> previousStore_;
  std::unique_ptr<eng::World> world_;
};

}  // namespace rf_test
