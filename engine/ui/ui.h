// The engine's UI toolkit in one include: canvases, rect layout, text from a font atlas,
// images with fills, buttons, toggles, click triggers, the input surface and the UiSystem.
// Add the system before building UI: world.addSystem(std::make_unique<eng::ui::UiSystem>(world)).
#pragma once
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/click_trigger.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_surface.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_geometry.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
