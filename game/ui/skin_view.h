// The skin shop panel: one button per skin, the current one marked, unlocked skins switch at
// once, locked ones sell for SkinPrice coins after a confirmation.
#pragma once
#include <array>
#include <functional>

#include "engine/core/core.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"
#include "game/data/skin_catalog.h"

namespace rf {

class SkinView : public eng::Component {
 public:
  static constexpr int SkinPrice = 200;
  static constexpr int kSkinCount = SkinCatalog::kSkinCount;
  static constexpr glm::vec2 kMessageFrom{0, -362};  // canvas units from the notice's rest place
  static constexpr float kMessageSeconds = 0.5f;

  eng::GameObject* Message = nullptr;  // short-of-coins notice
  eng::ui::Button* btnUnLocked = nullptr;
  eng::ui::Button* btnCancel = nullptr;
  eng::ui::Button* btnClose = nullptr;
  std::array<eng::ui::Button*, kSkinCount> btns{};
  std::array<eng::TextureId, kSkinCount> locked_balls{};
  std::array<eng::TextureId, kSkinCount> balls{};  // picture of an unlocked skin's button
  eng::Transform* select = nullptr;                // marker on the current skin's button
  int pendingSkinId = 0;
  eng::GameObject* go = nullptr;        // purchase confirmation dialog
  eng::ui::Image* goPicture = nullptr;  // the skin shown in the dialog
  // Heard after the current skin changed (the HUD's skin button shows the skin worn).
  std::function<void(int id)> onSkinChanged;
  // Heard after a purchase paid, with the new balance (the HUD's coin counter shows it).
  std::function<void(int coins)> onCoinsChanged;

  // Binds the buttons; called once when the panel is built (the panel starts inactive).
  void Setup();
  void onReuse() override { pendingSkinId = 0; }
  void Show();
  void Click(int id);
  void Purchase();

 private:
  void Refresh();
  void PlaceSelect();
  void ShowShortOfCoins();
};

}  // namespace rf
