// Glyph sheets rendered from a system font, fonts made from a sprite, and the sheet's
// texture.
#include <algorithm>
#include <vector>

#include "base/text_encoding.h"
#include "graphics/font_class.h"
#include "graphics/graphics_texture.h"
#include "graphics/sprite_class.h"
#include "platform/font_raster.h"

namespace vx {

namespace {

// Places the cells of first..last in rows of a sheet `width` wide; returns the sheet's
// height. Cells stand one free column apart and rows one free row apart.
int lay_out_cells(CFont& font, int width, int row_height) {
  int x = 0, y = 0;
  bool row_used = false;
  for (int c = font.first; c <= font.last; ++c) {
    const int cell = font.cell_width[c];
    if (row_used && x + cell >= width) {
      x = 0;
      y += row_height + 1;
      row_used = false;
    }
    font.sheet_x[c] = x;
    font.sheet_y[c] = y;
    x += cell + 1;
    row_used = true;
  }
  return y + row_height + 1;
}

// Copies a glyph's coverage into its cell at (x, y), `h` rows high, with its box starting
// at the cell's left edge; what reaches out of the cell's rows is cut off.
void blit_glyph(CFont& font, const RGlyphImage& glyph, int x, int y, int h) {
  for (int gy = 0; gy < glyph.height; ++gy) {
    const int row = glyph.top + gy;
    const int sy = y + row;
    if (row < 0 || row >= h || sy >= font.sheet_height) continue;
    for (int gx = 0; gx < glyph.b; ++gx) {
      const int sx = x + gx;
      if (sx < 0 || sx >= font.sheet_width) continue;
      // The sheet keeps the rendering's coverage: a pixel covered in the white-on-black
      // pass and uncovered in the black-on-white pass comes out fully opaque.
      std::uint8_t& dst = font.alpha[static_cast<std::size_t>(sy) * font.sheet_width + sx];
      dst = std::max(dst, glyph.grey[static_cast<std::size_t>(gy) * glyph.b + gx]);
    }
  }
}

}  // namespace

bool build_glyph_sheet(CFont& font) {
  font.sprite = -1;
  font.sheet_x.fill(0), font.sheet_y.fill(0), font.cell_width.fill(0), font.cell_height.fill(0);
  font.advance.fill(0), font.left_offset.fill(0);
  font.sheet_width = font.sheet_height = 0;
  font.alpha.clear();
  font.first = std::clamp(font.first, 0, 255);
  font.last = std::clamp(font.last, 0, 255);

  std::unique_ptr<FontRaster> raster = FontRaster::open(font.font_name, font.size, font.bold, font.italic);
  if (!raster) return false;
  const int h = raster->line_height();

  std::vector<RGlyphImage> glyphs(256);
  for (int c = font.first; c <= font.last; ++c) {
    RGlyphImage& g = glyphs[static_cast<std::size_t>(c)];
    raster->render(cp1252_to_unicode(static_cast<unsigned char>(c)), g);
    font.cell_width[c] = g.b + 1;
    font.advance[c] = g.a + g.b + g.c;
    font.left_offset[c] = g.a;
    font.cell_height[c] = h;
  }

  int width = 128;
  int height = lay_out_cells(font, width, h);
  while (width < height) {
    width *= 2;
    height = lay_out_cells(font, width, h);
  }
  font.sheet_width = width;
  font.sheet_height = height;
  font.alpha.assign(static_cast<std::size_t>(width) * height, 0);
  for (int c = font.first; c <= font.last; ++c)
    blit_glyph(font, glyphs[static_cast<std::size_t>(c)], font.sheet_x[c], font.sheet_y[c], h);
  return true;
}

CFont font_from_sprite(const CSprite& sprite, int sprite_index, int first, bool proportional, int separation) {
  CFont font;
  font.sprite = sprite_index;
  font.first = std::clamp(first, 0, 255);
  font.last = std::min(font.first + sprite.image_count() - 1, 255);
  const RMaskSettings visible;  // precise, tolerance 0, automatic box
  for (int c = font.first; c <= font.last; ++c) {
    const TBitmap32& image = sprite.images[static_cast<std::size_t>(c - font.first)];
    int left = 0, right = sprite.width();
    if (proportional) {
      const TMask box = build_mask(image, visible);
      // An image with nothing visible (a space) keeps the whole width.
      if (box.right >= box.left) left = box.left, right = box.right;
    }
    font.cell_height[c] = sprite.height();
    font.advance[c] = right - left + separation;
    font.left_offset[c] = -left;
  }
  return font;
}

void font_build_texture(CFont& font) {
  font_free_texture(font);
  if (font.sprite >= 0 || font.sheet_width < 1 || font.sheet_height < 1) return;
  if (font.alpha.size() != static_cast<std::size_t>(font.sheet_width) * font.sheet_height) return;
  font.texture = texture_create_from_alpha(font.sheet_width, font.sheet_height, font.alpha.data());
}

void font_free_texture(CFont& font) {
  if (font.texture >= 0) texture_free(font.texture);
  font.texture = -1;
}

void build_font_textures(CFontList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CFont* font = list.get(i)) font_build_texture(*font);
}

void free_font_textures(CFontList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (CFont* font = list.get(i)) font_free_texture(*font);
}

}  // namespace vx
