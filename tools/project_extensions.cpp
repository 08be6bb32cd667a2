// Extension packages in a project: extensions/<name>.toml describes the package, its files,
// their functions and constants; the files themselves sit in extensions/<name>/.
#include "project_context.h"

namespace vx {

namespace {

// The index is the stored kind number, so the order is fixed. Slot 0 only pads the table: the
// reader starts at 1 and the writer never looks it up.
constexpr const char* kFileKinds[] = {"", "dll", "script", "actions", "other"};

// Takes a kind by name or by number: "script" gives 2. A number is passed on unchecked, because
// write_project_extension writes kinds outside 1 to 4 that way and they have to come back
// unchanged.
std::int32_t read_file_kind(const toml::node& node) {
  if (node.is_integer()) return as_int(node);
  const std::string text = as_text(node);
  for (int k = 1; k <= 4; ++k)
    if (text == kFileKinds[k]) return k;
  fail_at(node, "the kind is \"dll\", \"script\", \"actions\", \"other\" or a number");
}

// Keys with a numeric default keep the value of a fresh CExtensionFunction when they are missing,
// so a short entry is valid.
CExtensionFunction read_function(const toml::node& node) {
  CTableReader t(as_table(node));
  CExtensionFunction f;
  f.name = t.get_text("name");
  f.external_name = t.get_text("external_name");
  f.calling_convention = t.get_int("convention", f.calling_convention);
  f.id = t.get_int("id", f.id);
  f.argument_count = t.get_int("argument_count", f.argument_count);
  if (const toml::node* types = t.find("argument_types")) {
    const toml::array& list = as_array(*types);
    // The slots are filled by index without a bounds check, so the length is tested first. A
    // shorter list leaves the remaining slots at their defaults.
    if (list.size() > f.argument_types.size()) fail_at(*types, "at most 17 argument types");
    for (std::size_t i = 0; i < list.size(); ++i) f.argument_types[i] = as_int(list[i]);
  }
  f.result_type = t.get_int("result_type", f.result_type);
  t.finish();
  return f;
}

// Writes one function as an inline table that read_function can read. Trailing zero types are cut,
// but zeros between others stay: 1, 0, 2, 0, 0 becomes [1, 0, 2]. The argument count is written on
// its own, so the cut does not change it.
std::string function_text(const CExtensionFunction& f) {
  std::size_t used = f.argument_types.size();
  while (used > 0 && f.argument_types[used - 1] == 0) --used;
  std::vector<std::string> types;
  for (std::size_t i = 0; i < used; ++i) types.push_back(toml_int(f.argument_types[i]));
  return toml_inline_table({"name = " + toml_string(f.name), "external_name = " + toml_string(f.external_name),
                            "convention = " + toml_int(f.calling_convention), "id = " + toml_int(f.id),
                            "argument_count = " + toml_int(f.argument_count),
                            "argument_types = " + toml_inline_array(types), "result_type = " + toml_int(f.result_type)});
}

}  // namespace

// The manifest holds no package name, so the caller sets package.name before this call.
void read_project_extension(CProjectReader&, const fs::path& file, CExtensionPackage& package) {
  const toml::table manifest = parse_toml_file(file);
  CTableReader t(manifest);
  package.folder = t.get_text("folder");
  package.seed = t.get_int("seed", package.seed);
  if (const toml::node* files = t.find("files"))
    for (const toml::node& item : as_array(*files)) {
      CTableReader ft(as_table(item));
      // The reference stays valid for the whole pass, since nothing else is added to package.files
      // until the next item.
      CExtensionFile& f = package.files.emplace_back();
      f.file_name = ft.get_text("name");
      // The kind has to be known before data_file is looked at, because the check below depends on
      // it.
      if (const toml::node* k = ft.find("kind")) f.kind = read_file_kind(*k);
      if (const toml::node* d = ft.find("data_file")) {
        if (f.kind == kExtensionActions) fail_at(*d, "the contents of action libraries are not stored");
        // The path counts from the manifest's own folder, not from the project root: in
        // extensions/foo.toml, "foo/a.dll" means extensions/foo/a.dll.
        f.data = read_whole_file(resolve_project_file(file.parent_path(), *d));
      }
      f.initialisation_function = ft.get_text("initialisation");
      f.finalisation_function = ft.get_text("finalisation");
      if (const toml::node* list = ft.find("functions"))
        for (const toml::node& fn : as_array(*list)) f.functions.push_back(read_function(fn));
      if (const toml::node* list = ft.find("constants"))
        for (const toml::node& c : as_array(*list)) {
          const toml::array& pair = as_array(c);
          if (pair.size() != 2) fail_at(c, "a constant is written as [\"name\", \"value\"]");
          f.constants.push_back({as_text(pair[0]), as_text(pair[1])});
        }
      ft.finish();
    }
  t.finish();
  // The package as the game file's reader gives it: names trimmed, empty external names
  // replaced, script files split into their functions' code.
  CWriteStream stored;
  // The package is stored in memory and read back into the same object. If the reader refuses it,
  // the error names this manifest.
  write_extension_package(stored, package);
  CStream in(stored.take());
  if (!read_extension_package(in, package)) throw ProjectError(file.string() + ": the package cannot be stored");
}

void write_project_extension(CProjectWriter&, const fs::path& file, const CExtensionPackage& package) {
  CTomlWriter out;
  out.put_string("folder", package.folder);
  out.put_int("seed", package.seed);
  std::vector<std::string> names;
  for (const CExtensionFile& f : package.files) names.push_back(f.file_name);
  // Every file of a package exists, so no slot is empty. Two files both named "a.dll" at 0 and 1
  // get the stems file_0 and file_1, while the manifest keeps their real names.
  const std::vector<std::string> stems = make_file_stems(names, std::vector<bool>(names.size(), true), "file_");
  for (std::size_t i = 0; i < package.files.size(); ++i) {
    const CExtensionFile& f = package.files[i];
    out.array_table("files");
    out.put_string("name", f.file_name);
    if (f.kind >= 1 && f.kind <= 4) out.put_string("kind", kFileKinds[f.kind]);
    else out.put_int("kind", f.kind);
    if (f.kind != kExtensionActions) {
      // The data folder is named after the manifest's stem. The separator is "/" on every
      // platform, because resolve_project_file refuses backslashes when the project is read.
      const std::string data = file.stem().string() + "/" + stems[i];
      write_whole_file(file.parent_path() / data, f.data);
      out.put_string("data_file", data);
    }
    if (!f.initialisation_function.empty()) out.put_string("initialisation", f.initialisation_function);
    if (!f.finalisation_function.empty()) out.put_string("finalisation", f.finalisation_function);
    std::vector<std::string> functions, constants;
    for (const CExtensionFunction& fn : f.functions) functions.push_back(function_text(fn));
    for (const CExtensionConstant& c : f.constants)
      constants.push_back(toml_inline_array({toml_string(c.name), toml_string(c.value)}));
    out.put_lines("functions", functions);
    out.put_lines("constants", constants);
  }
  // The manifest comes after the data files, so a data file that cannot be written throws before
  // the manifest refers to it.
  write_manifest(file, out);
}

}  // namespace vx
