// Every resource of a game as the game file stores it: the resource lists with their
// names (empty slots kept), the constants, included files, game information, library
// initialisation code and room order. Also the readers and writers of the sections.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/byte_stream.h"
#include "base/resource_list.h"
#include "graphics/background_class.h"
#include "graphics/font_class.h"
#include "graphics/sprite_class.h"
#include "library/path_class.h"
#include "runner/included_file.h"
#include "script/extension_class.h"
#include "script/script_class.h"
#include "sound/sound_class.h"
#include "world/object_main.h"
#include "world/room_class.h"
#include "world/timeline_class.h"
#include "world/trigger_class.h"

namespace vx {

struct RUserConstant {
  std::string name;
  std::string value;  // an expression's source text
  bool operator==(const RUserConstant&) const = default;
};

// The game information text and how its window is shown.
struct RGameInformation {
  std::int32_t background_color = 0xFFFFFF;
  bool show_in_game_window = false;  // false: in a window of its own
  std::string caption = "Game Information";
  std::int32_t left = -1;  // -1: centred
  std::int32_t top = -1;
  std::int32_t width = 600;
  std::int32_t height = 400;
  bool show_border = true;
  bool sizeable = true;
  bool stay_on_top = false;
  bool freeze_game = true;  // the game waits while it is shown
  Bytes text;               // rich text

  bool operator==(const RGameInformation&) const = default;
};

struct CGameResources {
  std::vector<CExtensionPackage> extension_packages;
  CResourceList<CTrigger> triggers{""};
  std::vector<RUserConstant> constants;
  CResourceList<CSound> sounds{"__newsound"};
  CResourceList<CSprite> sprites{"__newsprite"};
  CResourceList<CBackground> backgrounds{"__newbackground"};
  CResourceList<CPath> paths{"__newpath"};
  CResourceList<CScript> scripts{""};
  CResourceList<CFont> fonts{"__newfont"};
  CResourceList<CTimeLine> timelines{"__newtimeline"};
  CResourceList<CObject> objects{"__newobject"};
  CResourceList<CRoom> rooms{"__newroom"};
  std::int32_t room_last_instance_id = 0;  // instance and tile numbering continue from these
  std::int32_t room_last_tile_id = 0;
  std::vector<CDataFile> included_files;
  RGameInformation game_information;
  std::vector<std::string> library_init_code;
  std::vector<std::int32_t> room_order;  // at least one entry; the first is the first room

  bool operator==(const CGameResources&) const = default;
};

constexpr std::int32_t kExtensionSectionVersion = 700;
constexpr std::int32_t kConstantSectionVersion = 800;
constexpr std::int32_t kIncludedFileSectionVersion = 800;
constexpr std::int32_t kGameInformationVersion = 800;
constexpr std::int32_t kLibraryInitVersion = 500;
constexpr std::int32_t kRoomOrderVersion = 700;

// A section of the game file's body: its place on the loading form, its reader and its
// writer. A reader returns false on a wrong version word or a failing record, and lets
// StreamError escape on truncated or corrupt data. show_message shows a plain message box.
using ShowMessage = std::function<void(const std::string&)>;
struct RGameSection {
  int percent;
  const char* message;
  bool (*read)(CStream&, CGameResources&, const ShowMessage&);
  void (*write)(CWriteStream&, const CGameResources&);
};
// The sixteen sections in the order in which they are stored and read.
const std::vector<RGameSection>& game_sections();

}  // namespace vx
