// The tags the tower's parts carry and the ball tells them apart by.
#pragma once
#include <string_view>

namespace rf::tags {

inline constexpr std::string_view kPlatform = "Platform";        // a plain ring piece
inline constexpr std::string_view kHopPlatform = "HopPlatform";  // the glassy piece the ball breaks through
inline constexpr std::string_view kAnNui = "AnNui";              // a lock button
inline constexpr std::string_view kZhangAi = "ZhangAi";          // an obstacle: touching it ends the run
inline constexpr std::string_view kCoins = "Coins";              // a coin to pick up

}  // namespace rf::tags
