/*
 * Turns a family name and point size into grey glyph bitmaps: fontconfig picks the font file,
 * FreeType opens and scales it, and each glyph is drawn on demand into the caller's image. open()
 * runs these steps in order and returns null at the first that fails; the raster it returns owns
 * the face from then on. All rasters share one FreeType library, which stays alive until the
 * process ends. Rendering reuses the face's single glyph slot, so one raster cannot serve two
 * threads at once.
 */
#include "platform/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>


namespace vx {

namespace {

FT_Library freetype() {
  // Initialised on the first call only. A failure is remembered as null, so every later open()
  // fails too.
  static FT_Library library = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) l = nullptr;
    return l;
  }();
  return library;
}

struct RFoundFont {
  std::string file;
  int index = 0;
  bool synthesise_bold = false;
  bool synthesise_italic = false;
};

// The font configuration's best face for the family and style.
bool find_font(const std::string& name, bool bold, bool italic, RFoundFont& out) {
  if (!FcInit()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the match: the first applies the configuration's aliases
  // and rules, the second fills in the properties still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* file = nullptr;
  // The string belongs to the match, so it is copied into `out` before the match is destroyed.
  bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
  if (found) {
    out.file = reinterpret_cast<const char*>(file);
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // The match may lack the style asked for. A demi-bold face already counts as bold and is not
    // thickened again; likewise any slanted face counts as italic.
    out.synthesise_bold = bold && weight < FC_WEIGHT_DEMIBOLD;
    out.synthesise_italic = italic && slant == FC_SLANT_ROMAN;
  }
  FcPatternDestroy(match);
  return found;
}

class FreeTypeRaster final : public FontRaster {
 public:
  FreeTypeRaster(FT_Face face, const RFoundFont& found, int pixels) : face_(face), found_(found) {
    // A line's height and ascent as the font's Windows metrics give them, where it has
    // them: the whole height rounded, the ascent rounded up.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && face->units_per_EM > 0 && os2->usWinAscent + os2->usWinDescent > 0) {
      // With 2048 units per em, ascent 1854 and descent 434 at 16 pixels, the height is 17.875,
      // giving 18, and the ascent 14.48, giving 15. The tiny subtraction keeps floating-point
      // error on a whole number from adding a row.
      const double scale = static_cast<double>(pixels) / face->units_per_EM;
      line_height_ = static_cast<int>(std::lround((os2->usWinAscent + os2->usWinDescent) * scale));
      ascent_ = static_cast<int>(std::ceil(os2->usWinAscent * scale - 1e-9));
    } else {
      // FreeType's metrics are in 64ths of a pixel; adding 63 before the shift rounds up, so 1100
      // (17.19 pixels) becomes 18.
      line_height_ = static_cast<int>((face->size->metrics.height + 63) >> 6);
      ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    }
  }
  ~FreeTypeRaster() override { FT_Done_Face(face_); }

  int line_height() const override { return line_height_; }

  bool render(char32_t code_point, RGlyphImage& out) override {
    out = RGlyphImage{};
    // A character the font lacks has index 0, so the font's missing-glyph picture is rendered
    // rather than the call failing.
    const FT_UInt index = FT_Get_Char_Index(face_, code_point);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return false;
    FT_GlyphSlot slot = face_->glyph;
    // Slanting and thickening alter the outline, so they come before rendering; thickening can
    // also change the advance, which is therefore read afterwards.
    if (found_.synthesise_italic) FT_GlyphSlot_Oblique(slot);
    if (found_.synthesise_bold) FT_GlyphSlot_Embolden(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    out.b = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // a + b + c always equals the rounded advance: advance 9, left 1 and width 7 give c = 1. An
    // overhanging glyph makes a or c negative, and a blank one puts its whole advance into c.
    out.a = out.b > 0 ? slot->bitmap_left : 0;
    out.c = advance - out.a - out.b;
    out.top = ascent_ - slot->bitmap_top;
    out.grey.assign(static_cast<std::size_t>(out.b) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
      // Rows are pitch bytes apart, which can differ from the width because of padding or packed
      // pixels.
      const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < out.b; ++x) {
        std::uint8_t v = 0;
        // One-bit bitmaps hold eight pixels per byte, leftmost in the highest bit: x = 10 is bit 5
        // of byte 1.
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) v = row[x];
        else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] >> (7 - (x & 7)) & 1) ? 255 : 0;
        out.grey[static_cast<std::size_t>(y) * out.b + x] = v;
      }
    }
    return true;
  }

 private:
  FT_Face face_;
  RFoundFont found_;
  int line_height_ = 0;
  int ascent_ = 0;
};

}  // namespace

std::unique_ptr<FontRaster> FontRaster::open(const std::string& name, int points, bool bold, bool italic) {
  FT_Library library = freetype();
  if (!library) return nullptr;
  RFoundFont found;
  if (!find_font(name, bold, italic, found)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library, found.file.c_str(), found.index, &face) != 0) return nullptr;
  // Points become pixels at 96 per inch, ignoring the sign: 12 gives 16, 10 gives 13. Zero points
  // fails the range check below.
  const long pixels = std::lround(std::abs(points) * 96.0 / 72.0);
  if (pixels < 1 || pixels > 1000 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return std::make_unique<FreeTypeRaster>(face, found, static_cast<int>(pixels));
}

}  // namespace vx
