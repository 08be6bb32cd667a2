/*
 * Holds pointers, not freed here, to the three resource lists and hands them out as references, so
 * callers need no null check: while a pointer is null, its accessor returns a static empty list
 * built on the accessor's first call.
 */
#include "graphics/graphics_lists.h"

namespace vx {

namespace {

CResourceList<CSprite>* sprites = nullptr;
CResourceList<CBackground>* backgrounds = nullptr;
CFontList* fonts = nullptr;

}  // namespace

void set_graphics_lists(CResourceList<CSprite>* sprite_list, CResourceList<CBackground>* background_list,
                        CFontList* font_list) {
  sprites = sprite_list;
  backgrounds = background_list;
  fonts = font_list;
}

CResourceList<CSprite>& sprite_list() {
  static CResourceList<CSprite> none("__newsprite");
  return sprites ? *sprites : none;
}

CResourceList<CBackground>& background_list() {
  static CResourceList<CBackground> none("__newbackground");
  return backgrounds ? *backgrounds : none;
}

CFontList& font_list() {
  static CFontList none("__newfont");
  return fonts ? *fonts : none;
}

}  // namespace vx
