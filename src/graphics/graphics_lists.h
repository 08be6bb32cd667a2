// The game's sprites, backgrounds and fonts as the rest of the program reaches them.
// The runner points these at the loaded game; until then they are empty lists.
#pragma once

#include "base/resource_list.h"
#include "graphics/background_class.h"
#include "graphics/font_class.h"
#include "graphics/sprite_class.h"

namespace vx {

void set_graphics_lists(CResourceList<CSprite>* sprites, CResourceList<CBackground>* backgrounds,
                        CFontList* fonts);
CResourceList<CSprite>& sprite_list();
CResourceList<CBackground>& background_list();
CFontList& font_list();

}  // namespace vx
