// What the simulated ads look like: a full-screen card (dimmed backdrop, "Ad" badge, title,
// countdown line, close button) on a canvas above everything, and a banner strip along the
// bottom. Both survive scene loads and are built with the engine's UI. The card is built once
// and hidden between ads, so showing one while a level runs builds nothing.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"

namespace eng {
class GameObject;
class World;
}  // namespace eng

namespace eng::ui {
class Text;
}

namespace eng::sdk::sim {

inline constexpr int kAdCardSortOrder = 30000;
inline constexpr int kBannerSortOrder = 29000;

class AdCard {
 public:
  // `onClose`: the close button; `onClick`: a tap on the ad itself. Built hidden.
  AdCard(World& world, std::function<void()> onClose, std::function<void()> onClick);
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;
  ~AdCard();

  // Shows the card with this title and an empty countdown line.
  void show(std::string_view title);
  void hide();
  // False once something destroyed the card's objects (the world tearing down).
  bool intact() const { return root_.get() != nullptr; }

  void setCountdown(std::string_view text);
  const std::string& countdown() const { return countdownText_; }
  GameObject* root() const { return root_.get(); }
  GameObject* closeButton() const { return close_.get(); }
  GameObject* body() const { return body_.get(); }

 private:
  Ref<GameObject> root_, close_, body_;
  Ref<ui::Text> title_, countdown_;
  std::string countdownText_;
};

class BannerStrip {
 public:
  // `heightPoints`: the banner's height in device points (3 canvas units each).
  BannerStrip(World& world, int widthPoints, int heightPoints, bool top, std::function<void()> onClick);
  BannerStrip(const BannerStrip&) = delete;
  BannerStrip& operator=(const BannerStrip&) = delete;
  ~BannerStrip();

  void setVisible(bool visible);
  bool visible() const;
  GameObject* root() const { return root_.get(); }
  GameObject* strip() const { return strip_.get(); }

 private:
  Ref<GameObject> root_, strip_;
};

}  // namespace eng::sdk::sim
