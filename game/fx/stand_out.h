// A colour that stands out against what lies behind it: the ball's pieces when it breaks must
// read on every theme, a white or yellow ball over a pale sky and ring as well as any.
#pragma once
#include <glm/glm.hpp>
#include <initializer_list>

namespace rf {

struct AmbientColorSet;

// The 3:1 that graphics a player must see ask of what they lie on.
inline constexpr float kStandOutContrast = 3.0f;

// `colour` itself when it has `minimum` contrast with every colour of `behind`, else the
// nearest mix of it toward black or toward white that has (the one nearer the colour); when
// none has, the mix with the most contrast to the least of them. Alpha is kept.
glm::vec4 StandOut(const glm::vec4& colour, std::initializer_list<glm::vec3> behind, float minimum = kStandOutContrast);

// The broken ball's pieces in `theme`, the ball breaking at `screenHeight` (0 at the top of the
// window, 1 at the bottom): the skin's colour, made to stand out against the band of sky they
// fly into (the gradient a tenth of the window above and below). Against the ring as well is
// more than one colour can do where a mid-tone ring stands under a pale sky; there the ball's
// splat marks the spot.
glm::vec4 BallPieceColour(const glm::vec4& skinColour, const AmbientColorSet& theme, float screenHeight);

}  // namespace rf
