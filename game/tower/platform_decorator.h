// Ring decorators: fill the new top ring with obstacle clusters, at most one wall or rotating
// part, a lock and coins, as the level's difficulty row allows. Reward levels add nothing.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/core.h"

namespace rf {

class GamePlay;
class PlatformObj;

class IPlatformDecorator {
 public:
  virtual ~IPlatformDecorator() = default;
  // `spawnPoints` is consumed: every anchor used, reserved or under the ball is removed.
  // nullptr when done; else why it stopped (the placements before it stay, later draws are
  // not made). Stopping builds no exception nor string: it happens while a level runs.
  virtual const char* Decorate(PlatformObj& ring, std::vector<eng::Transform*>& spawnPoints,
                               const std::vector<eng::Transform*>& wallPoints) = 0;
};

class EmptyDecorator : public IPlatformDecorator {
 public:
  const char* Decorate(PlatformObj&, std::vector<eng::Transform*>&, const std::vector<eng::Transform*>&) override {
    return nullptr;
  }
};

class PlatformDecorator : public IPlatformDecorator {
 public:
  // `level` gives the templates, their offsets, the theme and the ball of the level decorated.
  PlatformDecorator(const GamePlay& level, int clusterCount, int maxClusterSize, bool rotatingObstacles, bool walls,
                    bool rotatingWalls, bool locks)
      : level(level),
        clusterCount(clusterCount),
        maxClusterSize(maxClusterSize),
        rotatingObstacles(rotatingObstacles),
        walls(walls),
        rotatingWalls(rotatingWalls),
        locks(locks) {
    far_.reserve(kAnchorRoom);
    near_.reserve(kAnchorRoom);
  }

  const char* Decorate(PlatformObj& ring, std::vector<eng::Transform*>& spawnPoints,
                       const std::vector<eng::Transform*>& wallPoints) override;

  const GamePlay& level;
  const int clusterCount;
  const int maxClusterSize;
  const bool rotatingObstacles;
  const bool walls;
  const bool rotatingWalls;
  const bool locks;
  PlatformObj* ring = nullptr;
  glm::vec3 ballBearing{0};
  // The integer draw Random(min, maxExclusive); the world's generator unless a test scripts it.
  std::function<int(int, int)> draw;

 private:
  const char* PlaceCluster(std::vector<eng::Transform*>& spawnPoints);
  const char* PlaceRotating(const std::string& templateName, bool colourAsWall);
  const char* PlaceWall(const std::vector<eng::Transform*>& wallPoints);
  const char* PlaceLock(std::vector<eng::Transform*>& spawnPoints);
  const char* PlaceCoins(std::vector<eng::Transform*>& spawnPoints);
  float AngleToBall(const eng::Transform& anchor) const;
  int Draw(int min, int maxExclusive);

  // Scratch for PlaceCluster, kept so a ring pass does not allocate.
  static constexpr std::size_t kAnchorRoom = 32;
  std::vector<eng::Transform*> far_, near_;
  char failure_[96] = {};
};

}  // namespace rf
