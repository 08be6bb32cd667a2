#include "runner/runner_shell.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "base/game_settings.h"
#include "base/message_box.h"
#include "base/temp_directory.h"
#include "platform/registry_store.h"
#include "platform/window_system.h"
#include "runner/runner_setup.h"
#include "runner/secure_mode.h"
#include "windows/loading_form.h"

namespace vx {

namespace fs = std::filesystem;

CGameData& game_data() {
  static CGameData data;
  // The subsystems reach the game's lists through their own accessors.
  [[maybe_unused]] static const bool connected = (connect_game_data(data), true);
  return data;
}

namespace {
RRunOptions current_run_options;
}  // namespace

const RRunOptions& run_options() { return current_run_options; }

RRunnerHooks& runner_hooks() {
  static RRunnerHooks hooks;
  return hooks;
}

namespace {

constexpr const char* kOwnExecutable = "/proc/self/exe";

// Loading takes the D3DX8 library's place by writing its bytes where the library
// would be loaded from; the drawing code brings its own utility functions.
std::string d3dx_library_path;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// The word at `position`, or 0 when it cannot be read.
std::int32_t word_in_file(std::FILE* file, std::size_t position) {
  unsigned char b[4] = {0, 0, 0, 0};
  if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0 || std::fread(b, 1, 4, file) != 4) return 0;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// The bytes of the file from `start` to its end, read in place into a buffer of that
// size (game data can be hundreds of megabytes: growing a vector chunk by chunk would
// hold up to twice that). One byte more than the size, so the first short read tells
// the end without growing.
std::optional<Bytes> read_rest(std::FILE* file, std::size_t start, std::size_t expected) {
  if (std::fseek(file, static_cast<long>(start), SEEK_SET) != 0) return std::nullopt;
  Bytes bytes;
  bytes.resize(expected > start ? expected - start + 1 : std::size_t{1} << 16);
  std::size_t size = 0;
  for (;;) {
    const std::size_t wanted = bytes.size() - size;
    const std::size_t got = std::fread(bytes.data() + size, 1, wanted, file);
    size += got;
    if (got < wanted) break;
    bytes.resize(bytes.size() * 2);  // the file grew since its size was taken
  }
  if (std::ferror(file)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

bool write_whole_file(const std::string& path, const Bytes& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::int32_t word_at(const Bytes& file, std::size_t position) {
  std::uint32_t word = 0;
  for (int k = 3; k >= 0; --k) word = (word << 8) | file[position + static_cast<std::size_t>(k)];
  return static_cast<std::int32_t>(word);
}

// Connects the game file reader to the loading form and the temporary directory.
class CRunnerLoadObserver : public ILoadObserver {
 public:
  explicit CRunnerLoadObserver(CGameData& data) : data_(data) {}

  void settings_read(const RGameSettings& settings, bool debug) override {
    debug_mode = debug;
    game_settings = settings;
    // The loading form takes the pictures over; no other copy is kept.
    data_.settings.progress_back.reset();
    data_.settings.progress_front.reset();
    data_.settings.load_image.reset();
    load_form().ShowLoadForm(game_settings, debug_mode);
  }

  void progress(int percent, const std::string& message) override { load_form().ShowProgress(percent, message); }

  bool library_read(const std::string& file_name, const Bytes& bytes) override {
    if (!is_plain_file_name(file_name) || temp_directory().path().empty()) return false;
    const std::string path = temp_directory().path() + "/" + file_name;
    if (!write_whole_file(path, bytes)) return false;
    d3dx_library_path = path;
    return true;
  }

  void message(const std::string& text) override { show_message(text); }

 private:
  CGameData& data_;
};

struct RPlayedFile {
  bool readable = false;
  std::optional<Bytes> data;  // from the game data's magic word to the end of the file
};

// Sets the title, then reads the game data of the played file. Only the words of the
// search series are read before the game data is found, so a runner with a large
// executable part does not read that part.
RPlayedFile read_played_file(const RRunOptions& options) {
  std::error_code ec;
  const bool own = options.game_file.empty();
  const fs::path played = own ? fs::read_symlink(kOwnExecutable, ec) : fs::path(options.game_file);
  application_title = played.stem().string();
  const std::string path = own ? kOwnExecutable : options.game_file;
  FilePtr file(std::fopen(path.c_str(), "rb"), std::fclose);
  RPlayedFile result;
  if (!file) return result;
  // Searching reads four bytes at a time: no buffer to refill at every position.
  std::setvbuf(file.get(), nullptr, _IONBF, 0);
  const auto size = fs::file_size(path, ec);
  if (ec) return result;
  const auto word = [&](std::size_t p) { return word_in_file(file.get(), p); };
  // A file named on the command line may also be bare game data.
  std::optional<std::size_t> start;
  if (!own && size >= 4 && word(0) == kGameMagic) start = 0;
  if (!start) start = search_game_data(static_cast<std::size_t>(size), word);
  if (std::ferror(file.get())) return result;
  result.readable = true;
  if (!start) return result;
  std::setvbuf(file.get(), nullptr, _IOFBF, BUFSIZ);
  result.data = read_rest(file.get(), *start, static_cast<std::size_t>(size));
  result.readable = result.data.has_value();
  return result;
}

}  // namespace

std::optional<std::size_t> find_game_data(const Bytes& file) {
  return search_game_data(file.size(), [&](std::size_t p) { return word_at(file, p); });
}

const char* load_status_message(LoadStatus status) {
  switch (status) {
    case LoadStatus::ok:
      return nullptr;
    case LoadStatus::wrong_version:
      return "Error: Wrong version number.";
    case LoadStatus::resource_error:
      return "Error: Error in resource data.";
    case LoadStatus::library_failed:
      return "Error: Failed to initialize D3DX.";
  }
  return "Error: Error in resource data.";
}

bool is_plain_file_name(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool LoadGame(const RRunOptions& options) {
  RPlayedFile file = read_played_file(options);
  if (!file.readable) {
    show_message("Error: Cannot read the game file.");
    return false;
  }
  if (!file.data) {
    show_message("Error: Not a valid game file.");
    return false;
  }
  // The stream is the file's only owner, so the reader can let it go once the body is out.
  auto buffer = std::make_shared<const Bytes>(std::move(*file.data));
  CStream after_magic(buffer, 4, buffer->size());
  buffer.reset();
  CRunnerLoadObserver observer(game_data());
  if (const char* failure = load_status_message(read_game_data(after_magic, game_data(), observer))) {
    show_message(failure);
    return false;
  }
  game_id = game_data().game_id;
  return true;
}

const std::vector<RPrepareStep>& prepare_steps() {
  using H = RRunnerHooks;
  static const std::vector<RPrepareStep> steps = {
      {-1, nullptr, false, nullptr, &H::set_priority},
      // A file that cannot be exported is skipped.
      {50, "Extracting included files", false, nullptr, &H::export_included_files},
      // The message is spelled as the games expect to see it.
      {55, "Preparing extension pacakges", true, "Failed to prepare extension packages.", &H::prepare_extensions},
      {60, "Preparing constants", true, "Failed to define the constants.", &H::define_constants},
      {61, "Preparing triggers", true, "Failed to prepare triggers.", &H::prepare_triggers},
      {62, "Compiling scripts", true, "Failed to compile the scripts.", &H::compile_scripts},
      {70, "Compiling time line actions", true, "Failed to compile the actions in the time lines.",
       &H::compile_time_lines},
      {72, "Compiling object actions", true, "Failed to compile the actions in the objects.", &H::compile_objects},
      {80, "Preparing sounds", true, "Failed to prepare the sounds.", &H::prepare_sounds},
      {90, "Preparing graphics", true, nullptr, &H::prepare_graphics},
      {-1, nullptr, false, nullptr, &H::attach_input},
      {100, "Ready", false, nullptr, nullptr},
  };
  return steps;
}

bool PrepareGame() {
  RRunnerHooks& hooks = runner_hooks();
  for (const RPrepareStep& step : prepare_steps()) {
    if (step.percent >= 0) load_form().ShowProgress(step.percent, step.message);
    if (step.work == nullptr) {
      load_form().CloseLoadForm();
      continue;
    }
    const std::function<bool()>& work = hooks.*step.work;
    if (!work) continue;  // nothing to prepare for this step in this build
    if (work() || !step.can_fail) continue;
    if (step.failure != nullptr) show_message(step.failure);
    // The sound system was opened on the window that could not be set up.
    if (step.work == &RRunnerHooks::prepare_graphics && hooks.close_sound) hooks.close_sound();
    return false;
  }
  return true;
}

bool RunGame(const RRunOptions& options) {
  try {
    if (!LoadGame(options)) return false;
  } catch (...) {
    show_message("Failed to load the game data. File seems corrupted.");
    return false;
  }
  try {
    if (!PrepareGame()) return false;
    RRunnerHooks& hooks = runner_hooks();
    const auto& debug_window = debug_mode ? hooks.show_debug_window : hooks.destroy_debug_window;
    if (debug_window) debug_window();
    if (hooks.run_game_loop) hooks.run_game_loop();
    return true;
  } catch (...) {
    show_message("Unexpected error occured when running the game.");
    return false;
  }
}

void FinishRunner() {
  RRunnerHooks& hooks = runner_hooks();
  d3dx_library_path.clear();  // the library is unloaded; its file goes with the temporary directory
  if (hooks.release_device) hooks.release_device();
  if (hooks.close_sound) hooks.close_sound();
  if (hooks.remove_included_files) hooks.remove_included_files();
}

int run_runner(const RRunOptions& options) {
  current_run_options = options;
  // Drivers are chosen before any part of the window system or sound starts.
  platform_select_drivers(options.headless);
  set_message_boxes_headless(options.headless);
  std::error_code ec;
  const fs::path runner = fs::read_symlink(kOwnExecutable, ec);
  temp_directory().create(runner.parent_path().string());
  // Without a store there are no preferences; reading them must not create one.
  if (const std::string store_path = CRegistryStore::default_path(); fs::exists(store_path, ec)) {
    CRegistryStore store(store_path);
    determine_secure_mode(store);
  }
  int status = 1;
  if (RunGame(options)) {
    // In debug mode the debug window stays usable until it ends the game.
    RRunnerHooks& hooks = runner_hooks();
    while (debug_mode && game_running) {
      if (hooks.process_messages) hooks.process_messages();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FinishRunner();
    status = 0;
  }
  temp_directory().remove();
  return status;
}

}  // namespace vx
