// Widget builders of the game's screens.
#include "game/ui/hud_style.h"

#include <filesystem>

#include "engine/resources/resources.h"
#include "game/ui/ui_icons.h"

namespace rf::hud {

using eng::GameObject;
using eng::Transform;
using eng::World;
namespace ui = eng::ui;

// Widgets here are built bottom up: an element is placed first, then given an image or a text, and
// buttons, panels and popups are composed from such elements. Children are created back to front,
// so the order of the calls is part of the look. The font is loaded on demand, because a button
// with both an icon and a label has to measure its text to centre the pair.
void EnsureFont() {
  ui::FontLibrary& lib = ui::FontLibrary::instance();
  if (lib.defaultFont()) return;
  const std::filesystem::path shipped = eng::resources::assetRoot() / kFontAsset;
  ui::Font* f = nullptr;
  // An empty asset root is ruled out first, since joining it with the font's path would give a
  // path relative to the working directory.
  if (!eng::resources::assetRoot().empty() && std::filesystem::exists(shipped)) f = lib.load(shipped);
  // A build tree without laid-out assets still has the system font the atlas is baked from.
  if (!f) f = lib.load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // If both loads fail, the default stays unset: the next call tries again, and MakeButton falls
  // back to an estimated text width.
  if (f) lib.setDefaultFont(f);
}

// Alpha is kept, so a darkened lip stays as opaque as its face. Nothing is clamped: a factor above
// 1 can push a channel past 1.
glm::vec4 Shade(const glm::vec4& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Since the pivot follows the anchor, offsets run from the matching edge or corner: anchor (0.5,
// 1) with position (0, -510) puts the element's top edge 510 below its parent's top.
GameObject& Element(World& world, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size) {
  GameObject& o = world.createObject(name, &parent);
  o.addComponent<ui::UiRect>()->place(anchor, position, size);
  return o;
}

GameObject& Stretched(World& world, const std::string& name, Transform& parent) {
  GameObject& o = world.createObject(name, &parent);
  o.addComponent<ui::UiRect>()->stretch();
  return o;
}

ui::Image* Fill(GameObject& object, const glm::vec4& color, float cornerRadius, eng::TextureId sprite, bool raycast) {
  auto* img = object.addComponent<ui::Image>();
  img->setColor(color);
  img->setCornerRadius(cornerRadius);
  // Large corners get more segments to stay smooth: a radius of 70 uses 16, the panel's 56 uses
  // 10.
  img->setCornerSegments(cornerRadius > 60 ? 16 : 10);
  img->setSprite(sprite);
  img->setRaycastTarget(raycast);
  return img;
}

ui::Text* Label(GameObject& object, std::string_view text, float size, TextLook look, ui::TextAlign align) {
  auto* t = object.addComponent<ui::Text>();
  t->setText(text);
  t->setFontSize(size);
  t->setAlignment(align);
  // Outline and shadow are fractions of the font size, so they keep their proportions at any size;
  // at 52 the Scene outline is 3.12 thick. A new look needs its own case, or the text keeps its
  // default colour.
  switch (look) {
    case TextLook::Scene:
      t->setColor(color::kWhite);
      t->setOutline({.enabled = true, .color = {0.05f, 0.06f, 0.14f, 0.55f}, .thickness = size * 0.06f});
      t->setShadow({.enabled = true, .color = {0.05f, 0.06f, 0.14f, 0.35f}, .offset = {0, -size * 0.08f}});
      break;
    case TextLook::Panel:
      t->setColor(color::kInk);
      break;
    case TextLook::Button:
      t->setColor(color::kWhite);
      t->setShadow({.enabled = true, .color = {0, 0, 0, 0.22f}, .offset = {0, -size * 0.06f}});
      break;
  }
  return t;
}

ui::Text* MakeLabel(World& world, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, std::string_view text, float fontSize, TextLook look) {
  GameObject& o = Element(world, name, parent, anchor, position, size);
  return Label(o, text, fontSize, look);
}

ButtonParts MakeButton(World& world, const std::string& name, Transform& parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const ButtonDesc& desc) {
  ButtonParts parts;
  // The radius is capped at half the height, so low buttons become pills instead of getting
  // corners larger than themselves.
  const float radius = desc.round ? size.y * 0.5f : std::min(kButtonRadius, size.y * 0.5f);
  // The lip is 7% of the height but at least 6: a button 140 high gets 9.8, one 80 high gets 6.
  const float lip = std::max(6.0f, size.y * 0.07f);
  GameObject& root = Element(world, name, parent, anchor, position, size);
  // The lip doubles as the hit area, so the whole button (face and base) takes the press.
  Fill(root, Shade(desc.color, 0.72f), radius, 0, true);
  parts.object = &root;
  parts.button = root.addComponent<ui::Button>();

  GameObject& face = Stretched(world, "Face", root.transform());
  auto* faceRect = face.getComponent<ui::UiRect>();
  faceRect->setAnchors({0, 0}, {1, 1});
  // Shortening the face by the lip and raising it by half of that keeps the top edges flush and
  // bares the base only at the bottom: at height 140 the face spans 9.8 to 140.
  faceRect->setSizeDelta({0, -lip});
  faceRect->setAnchoredPosition({0, lip * 0.5f});
  ui::Image* faceImg = Fill(face, desc.color, radius);
  parts.face = &face;
  // The press tint goes to the face, not to the lip that takes the press.
  parts.button->setTargetGraphic(faceImg);
  parts.button->setLook({.normal = {1, 1, 1, 1},
                         .pressed = {0.84f, 0.84f, 0.84f, 1},
                         .disabled = {0.80f, 0.80f, 0.80f, 0.55f},
                         .pressedScale = 0.94f});

  // A soft gloss on the upper half of the face.
  const glm::vec2 glossSize = desc.round ? glm::vec2(size.x * 0.5f, (size.y - lip) * 0.22f)
                                         : glm::vec2(size.x - radius * 0.9f, (size.y - lip) * 0.34f);
  // Made before the icon and the label so that it lies under them.
  GameObject& gloss = Element(world, "Gloss", face.transform(), {0.5f, 1.0f},
                              {0, -(size.y - lip) * (desc.round ? 0.08f : 0.0f) - lip * 0.6f}, glossSize);
  Fill(gloss, {1, 1, 1, 0.16f}, glossSize.y * 0.5f);

  const float faceH = size.y - lip;
  const float iconSize = desc.iconSize > 0 ? desc.iconSize : faceH * 0.6f;
  const bool hasLabel = !desc.label.empty();
  if (desc.icon) {
    float x = 0;
    if (hasLabel) {
      // The width can only be measured with a font loaded; without one, three ems stand in for it.
      EnsureFont();
      ui::Font* f = ui::FontLibrary::instance().defaultFont();
      const float textW = f ? f->measureWidth(desc.label, desc.fontSize) : desc.fontSize * 3;
      // Icon, a gap of a quarter icon and text are centred as one group. With a 76 icon and text
      // 110 wide, the icon's centre is at -64.5 and the label's at 47.5, so the group spans -102.5
      // to 102.5.
      x = -(textW + iconSize * 0.25f) * 0.5f;
    }
    GameObject& icon = Element(world, "Icon", face.transform(), {0.5f, 0.5f}, {x, 0}, {iconSize, iconSize});
    parts.icon = Fill(icon, desc.iconColor, 0, desc.icon);
  }
  if (hasLabel) {
    // The other half of the group layout: 0.625 of the icon's size. Change the gap here and in the
    // icon's offset together.
    const float x = desc.icon ? iconSize * 0.5f + iconSize * 0.125f : 0;
    GameObject& label = Element(world, "Label", face.transform(), {0.5f, 0.5f}, {x, 0}, {size.x, faceH});
    parts.label = Label(label, desc.label, desc.fontSize, TextLook::Button);
  }
  return parts;
}

// With no label the icon stays centred and no font is needed.
ButtonParts MakeCloseButton(World& world, const std::string& name, Transform& panelFace) {
  return MakeButton(world, name, panelFace, {1, 1}, {-28, -28}, {116, 116},
                    {.color = color::kRed, .icon = IconTexture(Icon::Close), .iconSize = 52, .round = true});
}

GameObject& MakeBackdrop(World& world, const std::string& name, Transform& parent) {
  GameObject& o = Stretched(world, name, parent);
  // The dimming reaches under a notch and the system bars too; the panel over it keeps clear.
  o.getComponent<ui::UiRect>()->setIgnoreSafeArea(true);
  Fill(o, color::kBackdrop, 0, 0, true);
  return o;
}

GameObject& MakePanel(World& world, const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size) {
  GameObject& root = Element(world, name, parent, {0.5f, 0.5f}, position, size);
  // The shadow comes first, to lie behind the face. It is 6 wider on each side and 18 lower, so it
  // shows 24 below the panel; its radius grows by the same 6 to keep the corners parallel.
  GameObject& shadow = Element(world, "Shadow", root.transform(), {0.5f, 0.5f}, {0, -18}, size + glm::vec2(12, 12));
  Fill(shadow, {0.02f, 0.03f, 0.10f, 0.30f}, kPanelRadius + 6);
  GameObject& face = Stretched(world, "Face", root.transform());
  // The face blocks presses so a tap on the panel does not reach what lies under it.
  Fill(face, color::kPanel, kPanelRadius, 0, true);
  return face;
}

// The backdrop is made before the panel, or it would dim the panel and take its presses. `face` is
// set on every call, and an empty title adds no label. The popup is left active, so the caller
// hides it when its content is done.
GameObject& MakePopup(World& world, const std::string& name, Transform& parent, glm::vec2 panelSize, GameObject*& face,
                      std::string_view title) {
  GameObject& root = Stretched(world, name, parent);
  MakeBackdrop(world, "Backdrop", root.transform());
  face = &MakePanel(world, "Panel", root.transform(), {0, 0}, panelSize);
  if (!title.empty())
    MakeLabel(world, "Title", face->transform(), {0.5f, 1.0f}, {0, -100}, {panelSize.x - 200, 110}, title, type::kTitle,
              TextLook::Panel);
  return root;
}

}  // namespace rf::hud
