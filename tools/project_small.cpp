// Scripts, sounds and paths in a project: scripts/<name>.vxs holds the source as it is;
// sounds/<name>.toml sits beside the sound's file; paths/<name>.toml lists the points.
#include <algorithm>
#include <cctype>

#include "project_context.h"

namespace vx {

// A script whose text had line feeds and no CR comes back with CR LF line ends, as the
// game's own scripts have them.
void read_project_script(CProjectReader&, const fs::path& file, CScript& script) {
  script.source = code_with_game_line_ends(read_text_file(file));
}

// The source is handed on unchanged. The line-end change is made on reading only, in
// read_project_script.
void write_project_script(CProjectWriter&, const fs::path& file, const CScript& script) {
  write_text_file(file, script.source);
}

namespace {

// The position in this list is the stored kind number, so the order must not change: "3d" stands
// at index 2 and is kind 2. The reader turns a name into its index and the writer turns the index
// back, with its own bound of 4 that has to follow the length of the list.
constexpr const char* kSoundKinds[] = {"normal", "background", "3d", "multimedia"};

// The sound file's extension when it can end a file name of the project.
std::string data_extension(const std::string& file_type) {
  // A dot and one to nine ASCII-range letters or digits pass, so ".wav" comes back as it is, while
  // "", "wav" or ".a/b" gives ".bin". The cast matters because isalnum is undefined for negative
  // char values.
  const bool plain = file_type.size() >= 2 && file_type.size() <= 10 && file_type[0] == '.' &&
                     std::all_of(file_type.begin() + 1, file_type.end(),
                                 [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
  return plain ? file_type : ".bin";
}

}  // namespace

// A missing key leaves the field at the value the CSound came with, apart from the kind, which is
// first set to normal, and the two file texts, which fall back to what the data file's name gives.
void read_project_sound(CProjectReader&, const fs::path& file, CSound& sound) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  sound.kind = kSoundNormal;
  if (const toml::node* k = t.find("kind")) {
    if (k->is_integer()) {
      // A number is taken without a check against the four names, so a kind that
      // write_project_sound had to write as a number can be read back.
      sound.kind = as_int(*k);
    } else {
      const std::string text = as_text(*k);
      const auto found = std::find(std::begin(kSoundKinds), std::end(kSoundKinds), text);
      if (found == std::end(kSoundKinds))
        fail_at(*k, "the kind is \"normal\", \"background\", \"3d\", \"multimedia\" or a number");
      sound.kind = static_cast<std::int32_t>(found - std::begin(kSoundKinds));
    }
  }
  // Both stay empty without a data_file key, and then a missing file_type or file_name also reads
  // as empty.
  std::string derived_type, derived_name;
  if (const toml::node* d = t.find("data_file")) {
    const fs::path data = resolve_project_file(file.parent_path(), *d);
    sound.data = read_whole_file(data);
    derived_type = data.extension().string();
    derived_name = data.filename().string();
  }
  // An explicit key wins over the derived text. With data_file = "boom.wav" and no other keys, the
  // type is ".wav" and the name "boom.wav".
  sound.file_type = t.get_text("file_type", derived_type);
  sound.file_name = t.get_text("file_name", derived_name);
  sound.effects = t.get_int("effects", sound.effects);
  sound.volume = t.get_real("volume", sound.volume);
  sound.pan = t.get_real("pan", sound.pan);
  sound.preload = t.get_bool("preload", sound.preload);
  // This has to follow the last lookup, since a key not yet asked for would be reported as
  // unknown.
  t.finish();
}

void write_project_sound(CProjectWriter&, const fs::path& file, const CSound& sound) {
  CTomlWriter out;
  if (sound.kind >= 0 && sound.kind < 4) out.put_string("kind", kSoundKinds[sound.kind]);
  else out.put_int("kind", sound.kind);
  std::string derived_type, derived_name;
  if (sound.data) {
    // The data file takes the stem of the manifest, not the sound's stored file name: "boom.toml"
    // with type ".wav" gives "boom.wav" in the same folder.
    const std::string data_name = file.stem().string() + data_extension(sound.file_type);
    write_whole_file(file.parent_path() / data_name, *sound.data);
    out.put_string("data_file", data_name);
    // These must equal what read_project_sound derives from data_file, because the keys below are
    // left out when they match. A stored type "wav" has no dot, so the file is "boom.bin", the
    // derived type is ".bin", and file_type = "wav" is written out.
    derived_type = data_extension(sound.file_type);
    derived_name = data_name;
  }
  if (sound.file_type != derived_type) out.put_string("file_type", sound.file_type);
  if (sound.file_name != derived_name) out.put_string("file_name", sound.file_name);
  out.put_int("effects", sound.effects);
  out.put_real("volume", sound.volume);
  out.put_real("pan", sound.pan);
  out.put_bool("preload", sound.preload);
  write_manifest(file, out);
}

void read_project_path(CProjectReader&, const fs::path& file, CPath& path) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  if (const toml::node* k = t.find("kind")) {
    if (k->is_integer()) path.kind = as_int(*k);
    else if (as_text(*k) == "straight") path.kind = 0;
    else if (as_text(*k) == "smooth") path.kind = 1;
    else fail_at(*k, "the kind is \"straight\", \"smooth\" or a number");
  }
  path.closed = t.get_bool("closed", path.closed);
  path.precision = t.get_int("precision", path.precision);
  if (const toml::node* points = t.find("points"))
    for (const toml::node& item : as_array(*points)) {
      const toml::array& p = as_array(item);
      if (p.size() != 2 && p.size() != 3) fail_at(item, "a point is [x, y] or [x, y, speed]");
      // Points are appended in file order. A point without a speed gets 100 percent, so [8, 16]
      // becomes 8.0, 16.0, 100.0.
      path.points.push_back({as_real(p[0]), as_real(p[1]), p.size() == 3 ? as_real(p[2]) : 100.0});
    }
  t.finish();
}

void write_project_path(CProjectWriter&, const fs::path& file, const CPath& path) {
  CTomlWriter out;
  // Only 0 and 1 have names. Another kind is written as a number, which read_project_path accepts
  // without a range check.
  if (path.kind == 0 || path.kind == 1) out.put_string("kind", path.kind ? "smooth" : "straight");
  else out.put_int("kind", path.kind);
  out.put_bool("closed", path.closed);
  out.put_int("precision", path.precision);
  out.comment("[x, y, speed in percent of the path speed]");
  std::vector<std::string> points;
  // The speed is written even when it is 100, so the file does not depend on the reader's default.
  for (const RPathPoint& p : path.points)
    points.push_back(toml_inline_array({toml_real(p.x), toml_real(p.y), toml_real(p.speed)}));
  out.put_lines("points", points);
  write_manifest(file, out);
}

}  // namespace vx
