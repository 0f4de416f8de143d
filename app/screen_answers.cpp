// Screen answers of the bot.
#include "app/screen_answers.h"

namespace app {

std::optional<glm::vec2> NextScreenTap(eng::World&, std::uint64_t) { return std::nullopt; }

}  // namespace app
