// Extension packages: files (libraries, script sources, other files) whose functions
// become callable by name from code, and whose constants join the constant table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/byte_stream.h"

namespace vx {

// File kinds.
enum : std::int32_t { kExtensionDll = 1, kExtensionScript = 2, kExtensionActions = 3, kExtensionOther = 4 };
// Argument and result type codes; a result outside 1..2 is read as real.
enum : std::int32_t { kExtensionString = 1, kExtensionReal = 2 };
constexpr std::int32_t kExtensionCdecl = 12;  // any other calling convention code is stdcall
constexpr int kExtensionArgumentTypes = 17;

struct CExtensionFunction {
  std::string name;           // trimmed when loaded
  std::string external_name;  // trimmed; an empty one becomes the name
  std::int32_t calling_convention = 0;
  std::int32_t id = 0;  // unique over all packages, assigned by the editor
  std::int32_t argument_count = 0;
  std::array<std::int32_t, kExtensionArgumentTypes> argument_types{};
  std::int32_t result_type = kExtensionReal;
  std::string code;  // for script-source files: its section of the file's text

  bool operator==(const CExtensionFunction&) const = default;
};

struct CExtensionConstant {
  std::string name;
  std::string value;  // an expression's source text
  bool operator==(const CExtensionConstant&) const = default;
};

struct CExtensionFile {
  std::string file_name;
  std::int32_t kind = kExtensionOther;
  std::string initialisation_function;
  std::string finalisation_function;
  std::vector<CExtensionFunction> functions;
  std::vector<CExtensionConstant> constants;
  Bytes data;  // the file's contents; none are stored for action libraries (kind 3)

  bool operator==(const CExtensionFile&) const = default;
};

struct CExtensionPackage {
  std::string name;
  std::string folder;
  std::vector<CExtensionFile> files;
  std::int32_t seed = 0;  // of the byte substitution of the stored file contents

  bool operator==(const CExtensionPackage&) const = default;
};

constexpr std::int32_t kExtensionVersion = 700;

// The package record, file contents included. False on any wrong version word.
bool read_extension_package(CStream& stream, CExtensionPackage& package);
void write_extension_package(CWriteStream& out, const CExtensionPackage& package);

// The byte substitution of the stored file contents: a permutation of the 256 byte values
// made from the seed. Bytes are stored as their image under it and read back through its
// inverse.
std::array<std::uint8_t, 256> extension_permutation(std::int32_t seed);

// The sections of a script-source file: each "#define name" line starts the section of
// that name, whose body is the following lines joined with CR LF. Lines end with CR (line
// feeds are dropped); text after the last CR belongs to no line.
struct RScriptSection {
  std::string name;
  std::string body;
  bool operator==(const RScriptSection&) const = default;
};
std::vector<RScriptSection> split_script_source(std::string_view text);

}  // namespace vx
