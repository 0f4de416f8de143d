// The look of every screen: one palette, one type family, and builders for the recurring
// widgets (labels with a soft outline, rounded panels, buttons with a lip, dimming backdrops).
// Positions and sizes are canvas units of the 1080x1920 reference layout, y up.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"

namespace rf::hud {

namespace color {
inline constexpr glm::vec4 kWhite{1, 1, 1, 1};
inline constexpr glm::vec4 kInk{0.16f, 0.19f, 0.29f, 1};      // text on light panels
inline constexpr glm::vec4 kInkSoft{0.42f, 0.46f, 0.58f, 1};  // secondary text on panels
inline constexpr glm::vec4 kPanel{1, 1, 1, 1};
inline constexpr glm::vec4 kTile{0.93f, 0.95f, 0.98f, 1};  // cells inside a panel
inline constexpr glm::vec4 kBackdrop{0.05f, 0.06f, 0.12f, 0.62f};
// Button faces carry white labels: each is dark enough for them (3:1 or more).
inline constexpr glm::vec4 kGreen{0.12f, 0.60f, 0.33f, 1};
inline constexpr glm::vec4 kOrange{0.86f, 0.44f, 0.0f, 1};
inline constexpr glm::vec4 kBlue{0.18f, 0.47f, 0.98f, 1};
inline constexpr glm::vec4 kRed{0.93f, 0.24f, 0.34f, 1};
inline constexpr glm::vec4 kGrey{0.44f, 0.51f, 0.67f, 1};
inline constexpr glm::vec4 kGold{1.00f, 0.82f, 0.25f, 1};
inline constexpr glm::vec4 kTrack{1, 1, 1, 0.32f};              // empty part of bars on the scene
inline constexpr glm::vec4 kGlass{0.06f, 0.08f, 0.16f, 0.30f};  // small dark plates on the scene
// Behind white texts that may lie over a light tower: dark enough for them over white.
inline constexpr glm::vec4 kScenePlate{0.05f, 0.06f, 0.14f, 0.62f};
}  // namespace color

// Type sizes, canvas units per em.
namespace type {
inline constexpr float kHuge = 132;  // the score
inline constexpr float kTitle = 84;  // popup titles
inline constexpr float kLarge = 64;  // button labels, hints
inline constexpr float kBody = 52;
inline constexpr float kSmall = 42;
}  // namespace type

// Corner radii.
inline constexpr float kPanelRadius = 56;
inline constexpr float kButtonRadius = 44;
inline constexpr float kTileRadius = 32;

// How a text sits on what is behind it.
enum class TextLook {
  Scene,   // white with a soft dark outline and shadow: readable over every theme
  Panel,   // dark ink on a light panel, no outline
  Button,  // white on a coloured button, a faint shadow
};

// The game's type family, DejaVu Sans Bold, as the build bakes it: an asset path.
inline constexpr const char* kFontAsset = "fonts/DejaVuSans-Bold.atlas";

// Loads the game's font as the default font, once.
void EnsureFont();

// An element at a point of its parent: anchor and pivot both at `anchor` (0..1 of the parent,
// from the bottom-left), `position` from there, `size`.
eng::GameObject& Element(eng::World& world, const std::string& name, eng::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size);
// An element filling its parent.
eng::GameObject& Stretched(eng::World& world, const std::string& name, eng::Transform& parent);

// A rounded rectangle (or a picture) on `object`; it lets pointer events through unless
// `raycast` is set.
eng::ui::Image* Fill(eng::GameObject& object, const glm::vec4& color, float cornerRadius = 0, eng::TextureId sprite = 0,
                     bool raycast = false);
eng::ui::Text* Label(eng::GameObject& object, std::string_view text, float size, TextLook look,
                     eng::ui::TextAlign align = eng::ui::TextAlign::MiddleCenter);
// An element with a text, in one step.
eng::ui::Text* MakeLabel(eng::World& world, const std::string& name, eng::Transform& parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size, std::string_view text, float fontSize, TextLook look);

struct ButtonParts {
  eng::GameObject* object = nullptr;  // carries the Button and the lip (its darker base)
  eng::ui::Button* button = nullptr;
  eng::GameObject* face = nullptr;  // content parent: the lit top of the button
  eng::ui::Text* label = nullptr;   // nullptr without a label
  eng::ui::Image* icon = nullptr;   // nullptr without an icon
};
struct ButtonDesc {
  glm::vec4 color = color::kGreen;
  std::string_view label = {};
  float fontSize = type::kLarge;
  eng::TextureId icon = 0;  // drawn left of the label, or centred without one
  glm::vec4 iconColor = color::kWhite;
  float iconSize = 0;  // 0: 60% of the button's height
  bool round = false;  // a circle instead of a pill
};
// A pressable button: coloured face on a darker lip, shrinks and darkens while held.
ButtonParts MakeButton(eng::World& world, const std::string& name, eng::Transform& parent, glm::vec2 anchor,
                       glm::vec2 position, glm::vec2 size, const ButtonDesc& desc);
// A small round close button ("X") for a panel's top-right corner.
ButtonParts MakeCloseButton(eng::World& world, const std::string& name, eng::Transform& panelFace);

// A translucent dark layer over the whole window that dims the scene and takes every press
// behind it.
eng::GameObject& MakeBackdrop(eng::World& world, const std::string& name, eng::Transform& parent);
// A centred white panel with a soft shadow; returns its face, the parent for its content.
eng::GameObject& MakePanel(eng::World& world, const std::string& name, eng::Transform& parent, glm::vec2 position,
                           glm::vec2 size);
// A popup: a full-screen root with the backdrop, holding one panel; returns the root and
// the panel face through `face`.
eng::GameObject& MakePopup(eng::World& world, const std::string& name, eng::Transform& parent, glm::vec2 panelSize,
                           eng::GameObject*& face, std::string_view title);

// A colour with its rgb scaled by `f` (lips, pressed looks).
glm::vec4 Shade(const glm::vec4& c, float f);

}  // namespace rf::hud
