// Sprites, backgrounds and fonts in a project: their images as PNG files.
//   sprites/<name>.toml      origin, frames (sprites/<name>/0.png ...), masks
//   backgrounds/<name>.toml  image (backgrounds/<name>.png)
//   fonts/<name>.toml        family, size, style, range, metrics; the glyph sheet as a PNG
// A sprite's masks are built from its frames (precise, automatic box) unless the project
// gives them as PNG files (white = set); unpack writes them only when they differ from
// that build. A record that a project cannot express exactly is kept as its stored bytes.
#include <algorithm>

#include "png_codec.h"
#include "sprite_record.h"
#include "project_context.h"

namespace vx {

namespace {

// ---- PNG files -------------------------------------------------------------------------------

RPngImage read_png(const fs::path& path) {
  std::string error;
  auto image = decode_png(read_file_bytes(path), &error);
  if (!image) throw ProjectError(path.string() + ": " + error);
  return *image;
}

void write_image_png(const fs::path& path, const RImage& image) {
  Bytes rgba(image.bgra.size());
  for (std::size_t p = 0; p < rgba.size(); p += 4) {
    rgba[p] = image.bgra[p + 2];
    rgba[p + 1] = image.bgra[p + 1];
    rgba[p + 2] = image.bgra[p];
    rgba[p + 3] = image.bgra[p + 3];
  }
  write_file_bytes(path, encode_png_rgba(image.width, image.height, rgba));
}

// An image: a PNG file name, or { width, height } for an image without pixels.
RImage read_image_entry(const fs::path& folder, const toml::node& node) {
  RImage image;
  if (const toml::table* t = node.as_table()) {
    CTableReader r(*t);
    image.width = r.get_int("width", 0);
    image.height = r.get_int("height", 0);
    r.finish();
    if (image.has_pixels()) fail_at(node, "an image with pixels is given as a PNG file");
    return image;
  }
  const RPngImage png = read_png(resolve_project_file(folder, node));
  image.width = png.width;
  image.height = png.height;
  image.bgra.resize(png.rgba.size());
  for (std::size_t p = 0; p < png.rgba.size(); p += 4) {
    image.bgra[p] = png.rgba[p + 2];
    image.bgra[p + 1] = png.rgba[p + 1];
    image.bgra[p + 2] = png.rgba[p];
    image.bgra[p + 3] = png.rgba[p + 3];
  }
  return image;
}

std::string image_entry(const fs::path& folder, const std::string& name, const RImage& image) {
  if (!image.has_pixels())
    return toml_inline_table({"width = " + toml_int(image.width), "height = " + toml_int(image.height)});
  write_image_png(folder / name, image);
  return toml_string(name);
}

RMask read_mask_entry(const fs::path& folder, const toml::node& node) {
  CTableReader t(as_table(node));
  RMask m;
  if (const toml::node* file = t.find("file")) {
    const RPngImage png = read_png(resolve_project_file(folder, *file));
    m.width = png.width;
    m.height = png.height;
    for (std::size_t p = 0; p < png.rgba.size(); p += 4) m.bits.push_back(png.rgba[p] >= 128 ? 1 : 0);
  } else {
    m.width = t.get_int("width", 0);
    m.height = t.get_int("height", 0);
    if (m.width > 0 && m.height > 0) t.fail("a mask with bits is given as a PNG file");
  }
  m.left = t.get_int("left", 0);
  m.top = t.get_int("top", 0);
  m.right = t.get_int("right", 0);
  m.bottom = t.get_int("bottom", 0);
  t.finish();
  return m;
}

std::string mask_entry(const fs::path& folder, const std::string& name, const RMask& m) {
  std::vector<std::string> items;
  if (m.width > 0 && m.height > 0) {
    Bytes grey(m.bits.size());
    for (std::size_t i = 0; i < grey.size(); ++i) grey[i] = m.bits[i] ? 255 : 0;
    write_file_bytes(folder / name, encode_png_grey(m.width, m.height, grey));
    items.push_back("file = " + toml_string(name));
  } else {
    items.push_back("width = " + toml_int(m.width));
    items.push_back("height = " + toml_int(m.height));
  }
  for (auto [key, v] : {std::pair{"left", m.left}, {"top", m.top}, {"right", m.right}, {"bottom", m.bottom}})
    items.push_back(std::string(key) + " = " + toml_int(v));
  return toml_inline_table(items);
}

// A record kept as stored, for what a project cannot express exactly.
bool read_raw_record(CTableReader& t, const fs::path& file, RStoredRecord& record) {
  const toml::node* raw = t.find("record_file");
  if (!raw) return false;
  record.bytes = read_file_bytes(resolve_project_file(file.parent_path(), *raw));
  t.finish();
  return true;
}

void write_raw_record(const fs::path& file, const RStoredRecord& record) {
  const std::string name = file.stem().string() + ".record";
  write_file_bytes(file.parent_path() / name, record.bytes);
  CTomlWriter out;
  out.comment("kept as stored: the record holds data that the project format does not express");
  out.put_string("record_file", name);
  write_manifest(file, out);
}

// Parses a stored record and checks that writing it again gives the same bytes.
template <class T, class Read, class Write>
std::optional<T> parse_exactly(const RStoredRecord& record, Read read, Write write) {
  try {
    CStream in(record.bytes);
    T value = read(in);
    if (!in.at_end()) return std::nullopt;
    CWriteStream again;
    write(again, value);
    if (again.data() != record.bytes) return std::nullopt;
    return value;
  } catch (const StreamError&) {
    return std::nullopt;
  }
}

}  // namespace

void read_sprite_file(CProjectReader&, const fs::path& file, RStoredRecord& record) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  if (read_raw_record(t, file, record)) return;
  const fs::path folder = file.parent_path();
  RSprite sprite;
  sprite.xorigin = t.get_int("xorigin", 0);
  sprite.yorigin = t.get_int("yorigin", 0);
  sprite.separate = t.get_bool("separate_masks", false);
  if (const toml::node* frames = t.find("frames"))
    for (const toml::node& f : as_array(*frames)) sprite.images.push_back(read_image_entry(folder, f));
  const int tolerance = t.get_int("mask_tolerance", 0);
  if (const toml::node* masks = t.find("masks")) {
    for (const toml::node& m : as_array(*masks)) sprite.masks.push_back(read_mask_entry(folder, m));
    const std::size_t wanted = sprite.images.empty() ? 0 : sprite.separate ? sprite.images.size() : 1;
    if (sprite.masks.size() != wanted)
      fail_at(*masks, "expected " + std::to_string(wanted) + " masks (one per frame with separate masks, else one)");
  } else {
    sprite.masks = build_masks(sprite, tolerance);
  }
  t.finish();
  CWriteStream out;
  write_sprite(out, sprite);
  record.bytes = out.take();
}

void write_sprite_file(CProjectWriter&, const fs::path& file, const RStoredRecord& record) {
  const auto sprite = parse_exactly<RSprite>(record, read_sprite, write_sprite);
  if (!sprite) return write_raw_record(file, record);
  const fs::path folder = file.parent_path();
  const std::string stem = file.stem().string();
  CTomlWriter out;
  out.put_int("xorigin", sprite->xorigin);
  out.put_int("yorigin", sprite->yorigin);
  out.put_bool("separate_masks", sprite->separate);
  std::vector<std::string> frames;
  for (std::size_t i = 0; i < sprite->images.size(); ++i)
    frames.push_back(image_entry(folder, stem + "/" + std::to_string(i) + ".png", sprite->images[i]));
  out.put_lines("frames", frames);
  if (sprite->masks != build_masks(*sprite, 0)) {
    std::vector<std::string> masks;
    for (std::size_t i = 0; i < sprite->masks.size(); ++i)
      masks.push_back(mask_entry(folder, stem + "/mask_" + std::to_string(i) + ".png", sprite->masks[i]));
    out.put_lines("masks", masks);
  }
  write_manifest(file, out);
}

void read_background_file(CProjectReader&, const fs::path& file, RStoredRecord& record) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  if (read_raw_record(t, file, record)) return;
  const RImage image = read_image_entry(file.parent_path(), t.require("image"));
  t.finish();
  CWriteStream out;
  write_background(out, image);
  record.bytes = out.take();
}

void write_background_file(CProjectWriter&, const fs::path& file, const RStoredRecord& record) {
  const auto image = parse_exactly<RImage>(record, read_background, write_background);
  if (!image) return write_raw_record(file, record);
  CTomlWriter out;
  out.put("image", image_entry(file.parent_path(), file.stem().string() + ".png", *image));
  write_manifest(file, out);
}

void read_font_file(CProjectReader&, const fs::path& file, CFont& font) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  font.font_name = t.get_text("font_name");
  font.size = t.get_int("size", font.size);
  font.bold = t.get_bool("bold", font.bold);
  font.italic = t.get_bool("italic", font.italic);
  font.first = t.get_int("first", font.first);
  font.last = t.get_int("last", font.last);
  if (const toml::node* glyphs = t.find("glyphs"))
    for (const toml::node& item : as_array(*glyphs)) {
      const toml::array& g = as_array(item);
      if (g.size() != 7) fail_at(item, "a glyph is [code, x, y, width, height, advance, left_offset]");
      const std::int32_t code = as_int(g[0]);
      if (code < 0 || code > 255) fail_at(g[0], "character codes are 0 to 255");
      font.sheet_x[code] = as_int(g[1]);
      font.sheet_y[code] = as_int(g[2]);
      font.cell_width[code] = as_int(g[3]);
      font.cell_height[code] = as_int(g[4]);
      font.advance[code] = as_int(g[5]);
      font.left_offset[code] = as_int(g[6]);
    }
  if (const toml::node* sheet = t.find("sheet")) {
    const RPngImage png = read_png(resolve_project_file(file.parent_path(), *sheet));
    font.sheet_width = png.width;
    font.sheet_height = png.height;
    for (std::size_t p = 0; p < png.rgba.size(); p += 4) font.alpha.push_back(png.rgba[p]);
  } else {
    font.sheet_width = t.get_int("sheet_width", 0);
    font.sheet_height = t.get_int("sheet_height", 0);
    if (font.sheet_width > 0 && font.sheet_height > 0) t.fail("a glyph sheet with pixels is given as a PNG file");
  }
  t.finish();
}

void write_font_file(CProjectWriter&, const fs::path& file, const CFont& font) {
  CTomlWriter out;
  out.put_string("font_name", font.font_name);
  out.put_int("size", font.size);
  out.put_bool("bold", font.bold);
  out.put_bool("italic", font.italic);
  out.put_int("first", font.first);
  out.put_int("last", font.last);
  if (font.sheet_width > 0 && font.sheet_height > 0) {
    const std::string name = file.stem().string() + ".png";
    write_file_bytes(file.parent_path() / name, encode_png_grey(font.sheet_width, font.sheet_height, font.alpha));
    out.put_string("sheet", name);
  } else {
    out.put_int("sheet_width", font.sheet_width);
    out.put_int("sheet_height", font.sheet_height);
  }
  out.comment("[code, x, y, width, height, advance, left_offset] of every character with metrics");
  std::vector<std::string> glyphs;
  for (int c = 0; c < 256; ++c) {
    const std::int32_t v[] = {font.sheet_x[c], font.sheet_y[c], font.cell_width[c],
                              font.cell_height[c], font.advance[c], font.left_offset[c]};
    if (std::all_of(std::begin(v), std::end(v), [](std::int32_t x) { return x == 0; })) continue;
    std::vector<std::string> items = {toml_int(c)};
    for (std::int32_t x : v) items.push_back(toml_int(x));
    glyphs.push_back(toml_inline_array(items));
  }
  out.put_lines("glyphs", glyphs);
  write_manifest(file, out);
}

}  // namespace vx
