// Sprites, backgrounds and fonts in a project: their images as PNG files.
//   sprites/<name>.toml      origin, frames (sprites/<name>/0.png ...), mask settings
//   backgrounds/<name>.toml  image (backgrounds/<name>.png)
//   fonts/<name>.toml        family, size, style, range, metrics; the glyph sheet as a PNG;
//                            with only family, size, style and range, the glyphs are rendered
// The stored sprite record holds masks, not how they were made: a project holds the mask
// settings and the masks are built from them, unless it gives the masks as PNG files
// (white = set). Unpack writes the first usual settings that rebuild the stored masks
// exactly, and the masks themselves when none does.
#include <algorithm>

#include "graphics/image_write.h"
#include "platform/picture_loader.h"
#include "project_context.h"

namespace vx {

namespace {

// The position of a name is its stored number: read_choice returns the index and
// write_mask_settings uses s.kind as the index. The order must therefore stay in step with the
// kMask constants.
constexpr const char* kMaskKinds[] = {"precise", "rectangle", "ellipse", "diamond"};
constexpr const char* kBoxModes[] = {"automatic", "full_image", "manual"};

// Returns the index of the name that equals the node's text exactly, so "manual" among the box
// modes gives 2 and "Manual" is refused. N is taken from the array, so a name added to a list is
// accepted here, and shown in the message, without further change.
template <std::size_t N>
int read_choice(const toml::node& node, const char* const (&names)[N], std::string_view what) {
  const std::string text = as_text(node);
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  std::string list;
  for (const char* n : names) list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
  // No return follows, so this relies on fail_at not coming back to the caller.
  fail_at(node, std::string(what) + " is one of " + list);
}

// Starts from default settings and hands each current value over as the fallback, so a table that
// gives just the kind keeps the default tolerance and box.
RMaskSettings read_mask_settings(CTableReader& t) {
  RMaskSettings s;
  if (const toml::node* k = t.find("kind")) s.kind = read_choice(*k, kMaskKinds, "the mask kind");
  s.tolerance = t.get_int("tolerance", s.tolerance);
  if (const toml::node* b = t.find("bbox")) s.bbox_mode = read_choice(*b, kBoxModes, "the box mode");
  s.manual_left = t.get_int("left", s.manual_left);
  s.manual_top = t.get_int("top", s.manual_top);
  s.manual_right = t.get_int("right", s.manual_right);
  s.manual_bottom = t.get_int("bottom", s.manual_bottom);
  t.finish();
  return s;
}

void write_mask_settings(CTomlWriter& out, const RMaskSettings& s) {
  out.table("mask");
  out.put_string("kind", kMaskKinds[s.kind]);
  out.put_int("tolerance", s.tolerance);
  out.put_string("bbox", kBoxModes[s.bbox_mode]);
  // The edges are put out for a manual box alone; when they are absent, the reader keeps the
  // defaults of RMaskSettings.
  if (s.bbox_mode == kBBoxManual) {
    out.put_int("left", s.manual_left);
    out.put_int("top", s.manual_top);
    out.put_int("right", s.manual_right);
    out.put_int("bottom", s.manual_bottom);
  }
}

// The settings that unpack tries, most usual first.
std::vector<RMaskSettings> usual_mask_settings() {
  std::vector<RMaskSettings> list;
  // The box mode changes fastest: precise with automatic, precise with full_image, rectangle with
  // automatic and so on, eight candidates in all. Tolerance stays at its default, so masks made
  // with another tolerance match only if the default happens to give the same bits.
  for (int kind : {kMaskPrecise, kMaskRectangle, kMaskEllipse, kMaskDiamond})
    for (int mode : {kBBoxAutomatic, kBBoxFullImage}) {
      RMaskSettings s;
      s.kind = kind;
      s.bbox_mode = mode;
      list.push_back(s);
    }
  return list;
}

// There is no manifest node at hand here, so the error names the image's path and not a line of
// the TOML file.
TBitmap32 read_png(const fs::path& path) {
  const Bytes bytes = read_whole_file(path);
  const auto picture = decode_picture(bytes.data(), bytes.size());
  if (!picture) throw ProjectError(path.string() + ": not a readable PNG image");
  TBitmap32 image;
  image.width = picture->width;
  image.height = picture->height;
  image.pixels = picture->pixels;
  return image;
}

void write_png(const fs::path& path, const TBitmap32& image) { write_whole_file(path, encode_png(image)); }

// A grey picture (alpha maps, masks): value v is the opaque pixel (v, v, v).
TBitmap32 grey_bitmap(int width, int height, const Bytes& values) {
  // The values must run row by row, width * height of them, because they are appended in the order
  // given. Since the three channels are equal, pixel_red alone gets a value back: 200 is stored as
  // (200, 200, 200) and read as 200.
  TBitmap32 image;
  image.width = width;
  image.height = height;
  for (std::uint8_t v : values) image.pixels.push_back(make_pixel(v, v, v, 255));
  return image;
}

// An image: a PNG file name, or { width, height } for an image without pixels.
TBitmap32 read_image_entry(const fs::path& folder, const toml::node& node) {
  // The table form keeps the width and height of an image without pixels, which a PNG cannot do
  // because the format does not allow a side of zero.
  if (const toml::table* t = node.as_table()) {
    CTableReader r(*t);
    TBitmap32 image;
    image.width = r.get_int("width", 0);
    image.height = r.get_int("height", 0);
    r.finish();
    // The pixels are never filled on this path, so a size that calls for pixels would leave the
    // bitmap without its data.
    if (!image.empty()) fail_at(node, "an image with pixels is given as a PNG file");
    return image;
  }
  return read_png(resolve_project_file(folder, node));
}

// Returns the text of a TOML value, and writes the PNG on the way when there are pixels. The name
// serves as the path below the folder and as the text in the manifest, so read_image_entry finds
// the file again from the same folder.
std::string image_entry(const fs::path& folder, const std::string& name, const TBitmap32& image) {
  if (image.empty()) return toml_inline_table({"width = " + toml_int(image.width), "height = " + toml_int(image.height)});
  write_png(folder / name, image);
  return toml_string(name);
}

// The size comes from the picture or from the width and height keys. The box edges come from keys
// in both cases, because they are stored data of their own and are not worked out from the bits
// here.
TMask read_mask_entry(const fs::path& folder, const toml::node& node) {
  CTableReader t(as_table(node));
  TMask m;
  if (const toml::node* file = t.find("file")) {
    const TBitmap32 picture = read_png(resolve_project_file(folder, *file));
    m = TMask(picture.width, picture.height);
    // Half brightness is the limit: red 128 sets the bit and 127 leaves it clear, so a mask drawn
    // by hand with soft edges still gives a definite bit for each pixel.
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) m.set(x, y, pixel_red(picture.at(x, y)) >= 128);
  } else {
    m.width = t.get_int("width", 0);
    m.height = t.get_int("height", 0);
    if (m.width > 0 && m.height > 0) t.fail("a mask with bits is given as a PNG file");
  }
  m.left = t.get_int("left", m.left);
  m.top = t.get_int("top", m.top);
  m.right = t.get_int("right", m.right);
  m.bottom = t.get_int("bottom", m.bottom);
  t.finish();
  return m;
}

// Counterpart of read_mask_entry. Bits become 255 or 0, which fall on either side of the reader's
// limit of 128, so they come back unchanged.
std::string mask_entry(const fs::path& folder, const std::string& name, const TMask& m) {
  std::vector<std::string> items;
  if (m.width > 0 && m.height > 0) {
    Bytes bits;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) bits.push_back(m.get(x, y) ? 255 : 0);
    write_png(folder / name, grey_bitmap(m.width, m.height, bits));
    items.push_back("file = " + toml_string(name));
  } else {
    items.push_back("width = " + toml_int(m.width));
    items.push_back("height = " + toml_int(m.height));
  }
  // Written with or without a picture: a missing edge would be read as the value a new TMask has,
  // and the stored box would be lost.
  for (auto [key, v] : {std::pair{"left", m.left}, {"top", m.top}, {"right", m.right}, {"bottom", m.bottom}})
    items.push_back(std::string(key) + " = " + toml_int(v));
  return toml_inline_table(items);
}

}  // namespace

void read_project_sprite(CProjectReader&, const fs::path& file, CSprite& sprite) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  const fs::path folder = file.parent_path();
  sprite.xorigin = t.get_int("xorigin", 0);
  sprite.yorigin = t.get_int("yorigin", 0);
  // Kept in a local because the two ways of getting masks use it differently: given masks need it
  // for the expected count, and otherwise build_masks receives it.
  const bool separate = t.get_bool("separate_masks", false);
  if (const toml::node* frames = t.find("frames"))
    for (const toml::node& f : as_array(*frames)) sprite.images.push_back(read_image_entry(folder, f));
  // One entry per frame, so this has to follow the loop that reads the frames.
  sprite.textures.assign(sprite.images.size(), -1);
  // Without a mask table these stay at their defaults. The writer counts on that when it leaves
  // the table out for default settings.
  RMaskSettings settings;
  if (const toml::node* mask = t.find("mask")) {
    CTableReader m(as_table(*mask));
    settings = read_mask_settings(m);
  }
  if (const toml::node* masks = t.find("masks")) {
    if (t.find("mask")) fail_at(*masks, "give either mask settings or the masks");
    sprite.separate_masks = separate;
    for (const toml::node& m : as_array(*masks)) sprite.masks.push_back(read_mask_entry(folder, m));
    // With three frames, separate masks call for 3 and a shared mask for 1; a sprite without
    // frames has 0 either way.
    const std::size_t wanted = sprite.images.empty() ? 0 : separate ? sprite.images.size() : 1;
    if (sprite.masks.size() != wanted)
      fail_at(*masks, "expected " + std::to_string(wanted) + " masks (one per frame with separate masks, else one)");
    // Works from the masks just read, so it must come after the loop and the count check.
    sprite.compute_bbox();
  } else {
    // Builds the masks from the frames, which must already be loaded at this point.
    sprite.build_masks(separate, settings);
  }
  t.finish();
}

void write_project_sprite(CProjectWriter&, const fs::path& file, const CSprite& sprite) {
  const fs::path folder = file.parent_path();
  const std::string stem = file.stem().string();
  CTomlWriter out;
  out.put_int("xorigin", sprite.xorigin);
  out.put_int("yorigin", sprite.yorigin);
  out.put_bool("separate_masks", sprite.separate_masks);
  std::vector<std::string> frames;
  // Frames are numbered by position in a folder named after the manifest: for hero.toml the first
  // is hero/0.png. The text uses a forward slash, so the manifest reads the same on each platform.
  for (std::size_t i = 0; i < sprite.images.size(); ++i)
    frames.push_back(image_entry(folder, stem + "/" + std::to_string(i) + ".png", sprite.images[i]));
  out.put_lines("frames", frames);
  // Each candidate is tried on a copy, as the sprite itself must keep the stored masks to compare
  // with. The first match wins, so the order of usual_mask_settings decides which settings end up
  // in the manifest when several give the same masks.
  for (const RMaskSettings& settings : usual_mask_settings()) {
    CSprite rebuilt = sprite;
    rebuilt.build_masks(sprite.separate_masks, settings);
    // The masks are compared as a whole; one differing mask is enough to move on to the next
    // candidate.
    if (rebuilt.masks != sprite.masks) continue;
    // The table has to come after the plain keys and the frames: in TOML, a key that follows a
    // table header belongs to that table.
    if (!(settings == RMaskSettings{})) write_mask_settings(out, settings);
    write_manifest(file, out);
    return;
  }
  // Reached when no candidate matched. The manifest then has masks and no mask table, since the
  // reader refuses both together. The mask_ prefix keeps these files apart from the frames, which
  // share the folder.
  std::vector<std::string> masks;
  for (std::size_t i = 0; i < sprite.masks.size(); ++i)
    masks.push_back(mask_entry(folder, stem + "/mask_" + std::to_string(i) + ".png", sprite.masks[i]));
  out.put_lines("masks", masks);
  write_manifest(file, out);
}

void read_project_background(CProjectReader&, const fs::path& file, CBackground& background) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  background.image = read_image_entry(file.parent_path(), t.require("image"));
  t.finish();
}

// The picture lies beside the manifest, under the same stem, and not in a folder of its own as
// sprite frames do.
void write_project_background(CProjectWriter&, const fs::path& file, const CBackground& background) {
  CTomlWriter out;
  out.put("image", image_entry(file.parent_path(), file.stem().string() + ".png", background.image));
  write_manifest(file, out);
}

void read_project_font(CProjectReader&, const fs::path& file, CFont& font) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  font.font_name = t.get_text("font_name");
  font.size = t.get_int("size", font.size);
  font.bold = t.get_bool("bold", font.bold);
  font.italic = t.get_bool("italic", font.italic);
  font.first = t.get_int("first", font.first);
  font.last = t.get_int("last", font.last);
  const toml::node* glyphs = t.find("glyphs");
  const toml::node* sheet = t.find("sheet");
  // Any one of the four keys marks the font as stored, not rendered. The writer puts out either
  // sheet or the two sizes, so a font it wrote comes back with its own glyphs even when the sheet
  // has no pixels.
  if (!glyphs && !sheet && !t.find("sheet_width") && !t.find("sheet_height")) {
    // Only the family, size, style and range: the glyphs are rendered as the runner
    // renders a font added at run time.
    if (font.first < 0 || font.last > 255 || font.first > font.last) t.fail("the character range lies within 0 to 255");
    if (!build_glyph_sheet(font)) t.fail("the font \"" + font.font_name + "\" cannot be rendered at this size");
    t.finish();
    return;
  }
  // Characters that are not listed keep the metrics of the CFont passed in. A code listed twice
  // takes the later numbers.
  if (glyphs)
    for (const toml::node& item : as_array(*glyphs)) {
      const toml::array& g = as_array(item);
      if (g.size() != 7) fail_at(item, "a glyph is [code, x, y, width, height, advance, left_offset]");
      const std::int32_t code = as_int(g[0]);
      // The code is the index into the metric arrays below, so it must be checked before the first
      // of them is written.
      if (code < 0 || code > 255) fail_at(g[0], "character codes are 0 to 255");
      font.sheet_x[code] = as_int(g[1]);
      font.sheet_y[code] = as_int(g[2]);
      font.cell_width[code] = as_int(g[3]);
      font.cell_height[code] = as_int(g[4]);
      font.advance[code] = as_int(g[5]);
      font.left_offset[code] = as_int(g[6]);
    }
  if (sheet) {
    const TBitmap32 picture = read_png(resolve_project_file(file.parent_path(), *sheet));
    font.sheet_width = picture.width;
    font.sheet_height = picture.height;
    // One alpha byte per pixel in the picture's order, taken from the red channel because
    // write_project_font stores the sheet in grey.
    for (std::uint32_t p : picture.pixels) font.alpha.push_back(static_cast<std::uint8_t>(pixel_red(p)));
  } else {
    font.sheet_width = t.get_int("sheet_width", 0);
    font.sheet_height = t.get_int("sheet_height", 0);
    if (font.sheet_width > 0 && font.sheet_height > 0) t.fail("a glyph sheet with pixels is given as a PNG file");
  }
  t.finish();
}

void write_project_font(CProjectWriter&, const fs::path& file, const CFont& font) {
  CTomlWriter out;
  out.put_string("font_name", font.font_name);
  out.put_int("size", font.size);
  out.put_bool("bold", font.bold);
  out.put_bool("italic", font.italic);
  out.put_int("first", font.first);
  out.put_int("last", font.last);
  if (font.sheet_width > 0 && font.sheet_height > 0) {
    const std::string name = file.stem().string() + ".png";
    write_png(file.parent_path() / name, grey_bitmap(font.sheet_width, font.sheet_height, font.alpha));
    out.put_string("sheet", name);
  } else {
    out.put_int("sheet_width", font.sheet_width);
    out.put_int("sheet_height", font.sheet_height);
  }
  out.comment("[code, x, y, width, height, advance, left_offset] of every character with metrics");
  std::vector<std::string> glyphs;
  for (int c = 0; c < 256; ++c) {
    const std::int32_t v[] = {font.sheet_x[c],      font.sheet_y[c], font.cell_width[c],
                              font.cell_height[c], font.advance[c], font.left_offset[c]};
    // A character is left out when its six numbers are zero, which relies on a fresh CFont having
    // zeros there. A space with nothing but an advance of 6 is still written, as 32, 0, 0, 0, 0,
    // 6, 0.
    if (std::all_of(std::begin(v), std::end(v), [](std::int32_t x) { return x == 0; })) continue;
    std::vector<std::string> items = {toml_int(c)};
    // The order of v must match the positions g[1] to g[6] in read_project_font, as the numbers
    // carry no names in the file.
    for (std::int32_t x : v) items.push_back(toml_int(x));
    glyphs.push_back(toml_inline_array(items));
  }
  out.put_lines("glyphs", glyphs);
  write_manifest(file, out);
}

}  // namespace vx
