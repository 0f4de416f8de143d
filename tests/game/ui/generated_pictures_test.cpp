// The screens' generated pictures come out the same when the painter settles whole blocks of
// pixels from one look at the shape as when it asks the shape at every pixel: every icon, and
// every skin's picture, locked and not (the squeezed contact shadow included).
#include <gtest/gtest.h>

#include <string>

#include "game/data/skin_catalog.h"
#include "game/ui/skin_pictures.h"
#include "game/ui/ui_icons.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

// Empty when the two pictures match byte for byte, else where they first differ and how often.
std::string Difference(const eng::Image& fast, const eng::Image& slow) {
  if (fast.width != slow.width || fast.height != slow.height || fast.rgba.size() != slow.rgba.size())
    return "sizes differ";
  std::size_t differing = 0, first = 0;
  for (std::size_t i = 0; i < fast.rgba.size(); ++i)
    if (fast.rgba[i] != slow.rgba[i] && differing++ == 0) first = i;
  if (!differing) return "";
  const std::size_t pixel = first / 4;
  return std::to_string(differing) + " bytes differ, the first at pixel (" +
         std::to_string(pixel % static_cast<std::size_t>(fast.width)) + ", " +
         std::to_string(pixel / static_cast<std::size_t>(fast.width)) + ") channel " + std::to_string(first % 4) +
         ": " + std::to_string(fast.rgba[first]) + " instead of " + std::to_string(slow.rgba[first]);
}

TEST(GeneratedPictures, EveryIconPaintsAsItDoesPixelByPixel) {
  for (int i = 0; i < static_cast<int>(Icon::Count); ++i) {
    const auto icon = static_cast<Icon>(i);
    EXPECT_EQ(Difference(MakeIconImage(icon), MakeIconImage(icon, 128, true)), "") << "icon " << i;
  }
}

class SkinPictures : public test::GameFixture {};

TEST_F(SkinPictures, EverySkinPaintsAsItDoesPixelByPixel) {
  ASSERT_EQ(SkinCatalog::Instance().skins().size(), static_cast<std::size_t>(SkinCatalog::kSkinCount));
  for (const SkinDef& s : SkinCatalog::Instance().skins())
    for (bool locked : {false, true})
      EXPECT_EQ(Difference(MakeSkinImage(s, locked, 128), MakeSkinImage(s, locked, 128, true)), "")
          << s.name << (locked ? " locked" : "");
}

}  // namespace
}  // namespace rf
