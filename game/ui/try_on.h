// The try-on offer: one locked skin, chosen at random, lent for the current level in exchange
// for a rewarded video. Made at most once per run of the app, and only when a video is ready.
#pragma once
#include <array>

#include "engine/core/core.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"
#include "game/data/skin_catalog.h"

namespace rf {

class TryOn : public eng::Component {
 public:
  static constexpr int kSkinCount = SkinCatalog::kSkinCount;

  eng::ui::Image* img = nullptr;  // shows the offered skin
  eng::ui::Button* btnClose = nullptr;
  eng::ui::Button* btnOK = nullptr;
  std::array<eng::TextureId, kSkinCount> balls{};  // picture of each skin
  int offeredSkinId = -1;

  void start() override;
  void onReuse() override { offeredSkinId = -1; }
  void Decline();
  void Watch();
  // Run when the video has been watched.
  void Reward();
};

}  // namespace rf
