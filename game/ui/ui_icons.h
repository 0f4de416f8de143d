// Generated icons of the screens. All are white shapes that an Image tints, except the coin,
// which keeps its gold.
#pragma once
#include "engine/render/image.h"

namespace rf {

enum class Icon { Coin, Star, Lock, Close, Check, Play, Video, Replay, Pause, Swipe, Count };

// `size` x `size` pixels; `everyPixel` paints the slow way (sdf::Painter), to the same picture.
eng::Image MakeIconImage(Icon icon, int size = 128, bool everyPixel = false);
// Registered once per process and shared.
eng::TextureId IconTexture(Icon icon);

}  // namespace rf
