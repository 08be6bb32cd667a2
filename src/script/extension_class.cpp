/*
 * Reads and writes extension packages in two parts: first the descriptions of files, functions and
 * constants, then one raw block with the files' contents. The block starts with the seed, from
 * which both directions build the same byte permutation; writing applies it and reading applies
 * its inverse. Once a script file's contents are unpacked, its text is split into sections that
 * become the code of its functions. The read and write helpers mirror each other field by field,
 * so a change to one needs the same change in the other.
 */
#include "script/extension_class.h"

#include <numeric>
#include <utility>

#include "base/record_io.h"

namespace vx {

namespace {

// Cuts spaces and control characters from both ends; text made only of these becomes empty.
std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return std::string(text.substr(begin, end - begin));
}

bool read_function(CStream& s, CExtensionFunction& f) {
  if (s.read_int() != kExtensionVersion) return false;
  f.name = trimmed(s.read_string());
  f.external_name = trimmed(s.read_string());
  if (f.external_name.empty()) f.external_name = f.name;
  f.calling_convention = s.read_int();
  f.id = s.read_int();
  f.argument_count = s.read_int();
  // All the type slots are stored whatever argument_count says, so the loop must not stop at the
  // count.
  for (std::int32_t& type : f.argument_types) type = s.read_int();
  f.result_type = s.read_int();
  if (f.result_type != kExtensionString && f.result_type != kExtensionReal) f.result_type = kExtensionReal;
  // library functions of 5 arguments or more take reals only
  if (f.argument_count >= 5) f.argument_types.fill(kExtensionReal);
  return true;
}

void write_function(CWriteStream& out, const CExtensionFunction& f) {
  out.write_int(kExtensionVersion);
  out.write_string(f.name);
  out.write_string(f.external_name);
  out.write_int(f.calling_convention);
  out.write_int(f.id);
  out.write_int(f.argument_count);
  for (std::int32_t type : f.argument_types) out.write_int(type);
  out.write_int(f.result_type);
}

bool read_file(CStream& s, CExtensionFile& file) {
  if (s.read_int() != kExtensionVersion) return false;
  file.file_name = s.read_string();
  file.kind = s.read_int();
  file.initialisation_function = s.read_string();
  file.finalisation_function = s.read_string();
  file.functions.resize(read_count(s, 96));
  for (CExtensionFunction& f : file.functions)
    if (!read_function(s, f)) return false;
  file.constants.resize(read_count(s, 12));
  for (CExtensionConstant& c : file.constants) {
    if (s.read_int() != kExtensionVersion) return false;
    c.name = s.read_string();
    c.value = s.read_string();
  }
  return true;
}

void write_file(CWriteStream& out, const CExtensionFile& file) {
  out.write_int(kExtensionVersion);
  out.write_string(file.file_name);
  out.write_int(file.kind);
  out.write_string(file.initialisation_function);
  out.write_string(file.finalisation_function);
  write_count(out, file.functions.size());
  for (const CExtensionFunction& f : file.functions) write_function(out, f);
  write_count(out, file.constants.size());
  for (const CExtensionConstant& c : file.constants) {
    out.write_int(kExtensionVersion);
    out.write_string(c.name);
    out.write_string(c.value);
  }
}

// The seed takes the first 4 bytes; the byte after it is left as it is.
constexpr std::size_t kFirstSubstitutedByte = 5;

// Matches by external name, not by name. When two sections share a name the later one wins, and a
// function without a section keeps its code as it was.
void give_script_functions_their_code(CExtensionFile& file) {
  const std::string_view text(reinterpret_cast<const char*>(file.data.data()), file.data.size());
  for (const RScriptSection& section : split_script_source(text))
    for (CExtensionFunction& f : file.functions)
      if (f.external_name == section.name) f.code = section.body;
}

}  // namespace

// Starts from the identity and only swaps entries, so each byte value stays in the table exactly
// once and an inverse exists. The constants and the number of rounds are part of the file format:
// changing them makes stored packages unreadable.
std::array<std::uint8_t, 256> extension_permutation(std::int32_t seed) {
  std::array<std::uint8_t, 256> table;
  std::iota(table.begin(), table.end(), 0);
  // a linear congruential sequence picks the places of 4096 neighbour exchanges
  std::uint32_t state = static_cast<std::uint32_t>(seed);
  for (int k = 0; k < 4096; ++k) {
    state = state * 1103515245u + 12345u;
    // The remainder is at most 254, which keeps place + 1 inside the table.
    const std::size_t place = (state >> 16) % 255;
    std::swap(table[place], table[place + 1]);
  }
  return table;
}

std::vector<RScriptSection> split_script_source(std::string_view text) {
  std::vector<RScriptSection> sections;
  std::string line;
  bool first_line_of_section = true;
  for (char c : text) {
    if (c == '\n') continue;
    if (c != '\r') {
      line += c;
      continue;
    }
    // Matches only at the very start of a line; an indented "#define" is body text. Lines before
    // the first section are dropped.
    if (line.rfind("#define", 0) == 0) {
      sections.push_back({trimmed(line.size() > 7 ? std::string_view(line).substr(7) : std::string_view()), {}});
      first_line_of_section = true;
    } else if (!sections.empty()) {
      // The flag is used instead of testing for an empty body, so a blank first line survives: the
      // lines "" and "x" give CR LF followed by "x".
      if (!first_line_of_section) sections.back().body += "\r\n";
      sections.back().body += line;
      first_line_of_section = false;
    }
    line.clear();
  }
  return sections;
}

// The descriptions must come first, because each file's kind tells whether the block holds
// contents for it. On false, package may be partly filled.
bool read_extension_package(CStream& s, CExtensionPackage& package) {
  package = CExtensionPackage{};
  if (s.read_int() != kExtensionVersion) return false;
  package.name = s.read_string();
  package.folder = s.read_string();
  package.files.resize(read_count(s, 28));
  for (CExtensionFile& file : package.files)
    if (!read_file(s, file)) return false;

  CStream stored = s.read_raw_block();
  package.seed = stored.read_int();
  Bytes block = stored.contents();
  const auto table = extension_permutation(package.seed);
  std::array<std::uint8_t, 256> inverse;
  // If table[65] is 200, a stored 200 must read back as 65, so inverse[200] becomes 65.
  for (int k = 0; k < 256; ++k) inverse[table[k]] = static_cast<std::uint8_t>(k);
  for (std::size_t i = kFirstSubstitutedByte; i < block.size(); ++i) block[i] = inverse[block[i]];
  CStream contents(std::move(block));
  // Steps over the seed, which was already read through stored.
  contents.skip(4);
  for (CExtensionFile& file : package.files) {
    if (file.kind == kExtensionActions) continue;
    file.data = contents.read_compressed_block().contents();
    if (file.kind == kExtensionScript) give_script_functions_their_code(file);
  }
  return true;
}

void write_extension_package(CWriteStream& out, const CExtensionPackage& package) {
  out.write_int(kExtensionVersion);
  out.write_string(package.name);
  out.write_string(package.folder);
  write_count(out, package.files.size());
  for (const CExtensionFile& file : package.files) write_file(out, file);

  CWriteStream contents;
  contents.write_int(package.seed);
  // Same order and same kind test as in the reader, which has nothing else to tell it which block
  // belongs to which file.
  for (const CExtensionFile& file : package.files)
    if (file.kind != kExtensionActions) contents.write_compressed_block(file.data);
  Bytes block = contents.take();
  const auto table = extension_permutation(package.seed);
  for (std::size_t i = kFirstSubstitutedByte; i < block.size(); ++i) block[i] = table[block[i]];
  out.write_raw_block(block);
}

}  // namespace vx
