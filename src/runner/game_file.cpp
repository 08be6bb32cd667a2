/*
 * Reads and writes the game data behind the runner. Both directions must keep the same field
 * order: a plain header with settings and library, then a scrambled body with filler, the id and
 * the sections from game_sections(). Reading reports each stage to the observer, which can stop
 * the load by refusing the library.
 */
#include "runner/game_file.h"

#include <algorithm>
#include <numeric>
#include <random>
#include <stdexcept>

#include "base/record_io.h"

namespace vx {

namespace {

// Filler counts of the writer: any value works, the reader skips the filler.
constexpr std::int32_t kFillerA = 3, kFillerB = 5, kFillerC = 4;

// With 256 entries and 256 possible values, no repeat means that each value occurs exactly once.
bool is_permutation_table(const RPermutation& table) {
  std::array<bool, 256> seen{};
  for (std::uint8_t v : table) {
    if (seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

}  // namespace

RPermutation CGameData::identity_permutation() {
  RPermutation table;
  std::iota(table.begin(), table.end(), 0);
  return table;
}

RPermutation make_random_permutation() {
  RPermutation table = CGameData::identity_permutation();
  std::random_device device;
  std::mt19937 generator(device());
  std::shuffle(table.begin(), table.end(), generator);
  return table;
}

LoadStatus read_game_data(CStream& in, CGameData& out, ILoadObserver& observer) {
  // Resets everything first, so nothing of an earlier load remains even when this one fails.
  out = CGameData{};
  if (in.read_int() != kGameFileVersion) return LoadStatus::wrong_version;
  out.debug_mode = in.read_bool();
  if (!read_game_settings(in, out.settings)) return LoadStatus::resource_error;
  observer.progress(1, "Reading data");
  observer.settings_read(out.settings, out.debug_mode);

  out.d3dx8_file_name = in.read_string();
  out.d3dx8_bytes = in.read_compressed_block().contents();
  if (!observer.library_read(out.d3dx8_file_name, out.d3dx8_bytes)) return LoadStatus::library_failed;

  // the table sits after count A, count B and A filler ints
  {
    // Works on a copy so that in stays at the start of the scrambled part, where unscramble has to
    // begin.
    CStream peek = in;
    const std::int32_t filler_a = peek.read_int();
    peek.read_int();
    // Rejects a negative count or one beyond the data before multiplying by 4; the table then
    // keeps its identity value.
    if (filler_a >= 0 && static_cast<std::size_t>(filler_a) <= peek.remaining() / 4) {
      peek.skip(static_cast<std::size_t>(filler_a) * 4);
      peek.read_bytes(out.permutation.data(), out.permutation.size());
    }
  }
  CStream body = unscramble(in);
  // Nothing after the body is read; the caller's stream may hold the only reference to
  // the whole file, which goes now, before the images inflate.
  in = CStream();
  // Skips the body's own filler, a count followed by that many 4-byte ints.
  body.skip(read_count(body, 4) * 4);
  out.preamble_flag = body.read_bool();
  out.game_id = body.read_int();
  body.read_bytes(out.guid.data(), out.guid.size());

  const ShowMessage show_message = [&observer](const std::string& text) { observer.message(text); };
  for (const RGameSection& section : game_sections()) {
    observer.progress(section.percent, section.message);
    // The first section that fails ends the load; sections already read stay in out.
    if (!section.read(body, out.resources, show_message)) return LoadStatus::resource_error;
  }
  return LoadStatus::ok;
}

Bytes write_game_data(const CGameData& data) {
  // A repeated value would map two bytes to one, and the body could not be restored.
  if (!is_permutation_table(data.permutation))
    throw std::invalid_argument("the body's table is not a permutation of the byte values");
  CWriteStream body;
  body.write_int(kFillerC);
  // The filler values carry no meaning, but their number must match the count written before them.
  for (std::int32_t k = 0; k < kFillerC; ++k) body.write_int(k * 31337);
  body.write_bool(data.preamble_flag);
  body.write_int(data.game_id);
  body.write_bytes(data.guid.data(), data.guid.size());
  for (const RGameSection& section : game_sections()) section.write(body, data.resources);

  CWriteStream out;
  // read_game_data expects its stream to be just after this word.
  out.write_int(kGameMagic);
  out.write_int(kGameFileVersion);
  out.write_bool(data.debug_mode);
  write_game_settings(out, data.settings);
  out.write_string(data.d3dx8_file_name);
  out.write_compressed_block(data.d3dx8_bytes);
  std::uint8_t table[256];
  std::copy(data.permutation.begin(), data.permutation.end(), table);
  scramble(out, body.data(), table, kFillerA, kFillerB);
  return out.take();
}

Bytes append_game_data(const Bytes& runner_executable, const Bytes& game_data) {
  // Finds the first allowed position that is not inside the executable: a size of 798736 stays
  // there, while 798737 moves on to 808736.
  std::size_t position = kGameDataStart;
  while (position < runner_executable.size()) position += kGameDataStep;
  Bytes out = runner_executable;
  // Pads with zeros up to that position, so the game data starts exactly on it.
  out.resize(position, 0);
  out.insert(out.end(), game_data.begin(), game_data.end());
  return out;
}

}  // namespace vx
