/*
 * Keeps keys and typed values in two SQLite tables and reaches them through short-lived prepared
 * statements. Calls bring the key path to its stored form before binding it with the root number.
 * A read runs one statement, while a change runs inside a write transaction that commits only when
 * its work reports success. A connection that could not be set up stays null, and the helpers turn
 * that null into an ordinary failure result.
 */
#include "platform/registry_store.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vx {

namespace {

// Keys are stored in full, so a parent exists exactly when a row for it exists.
// Values keep their type: 0 string (in `text`), 1 number (in `number`).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS registry_keys ("
    "  root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    "  PRIMARY KEY (root, path));"
    "CREATE TABLE IF NOT EXISTS registry_values ("
    "  root INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    "  name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL,"
    "  text TEXT, number REAL,"
    "  PRIMARY KEY (root, path, name));";

// These numbers are saved in the `type` column, so changing them would make values already on disk
// read back as the other type.
constexpr int kTypeString = 0;
constexpr int kTypeNumber = 1;

// Subkeys are matched by their prefix, not with LIKE, whose % and _ would act as
// wildcards inside key names.
#define SUBKEYS_OF_2 \
  "root = ?1 AND (path = ?2 OR (substr(path, 1, length(?2) + 1) COLLATE NOCASE) = (?2 || '\\'))"

// One prepared statement, finalised when it goes out of scope.
class Statement {
 public:
  // With a null database or SQL that does not prepare, stmt_ stays null and the failure surfaces
  // at step(), which then answers SQLITE_MISUSE.
  Statement(sqlite3* db, const char* sql) {
    if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt_);
      stmt_ = nullptr;
    }
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalise the same statement a second time.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Statement& bind(int index, int value) {
    sqlite3_bind_int(stmt_, index, value);
    return *this;
  }
  Statement& bind(int index, double value) {
    sqlite3_bind_double(stmt_, index, value);
    return *this;
  }
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so a view of a temporary, such as
  // the result of normalise_key(), may be bound. The length is passed because a view need not end
  // in a zero byte.
  Statement& bind(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() { return stmt_ == nullptr ? SQLITE_MISUSE : sqlite3_step(stmt_); }
  bool done() { return step() == SQLITE_DONE; }
  // Needed before binding again once the statement has been stepped; SQLite refuses new bindings
  // on a running statement.
  void reset() { sqlite3_reset(stmt_); }
  int column_int(int i) { return sqlite3_column_int(stmt_, i); }
  double column_double(int i) { return sqlite3_column_double(stmt_, i); }
  // SQL NULL becomes an empty string. The byte count is asked for after the text, because fetching
  // the text may convert the column, and it keeps any zero bytes inside.
  std::string column_text(int i) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    return p == nullptr ? std::string() : std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool exec(sqlite3* db, const char* sql) {
  return db != nullptr && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int root_number(RegistryRoot root) { return static_cast<int>(root); }

}  // namespace

struct CRegistryStore::Impl {
  sqlite3* db = nullptr;

  // SQLite refuses to close a connection with live statements; here they are locals of the
  // methods, so none is left by now.
  ~Impl() { sqlite3_close(db); }

  // Runs `work` inside one write transaction; rolls back when it fails.
  template <typename Work>
  bool write_transaction(Work work) {
    // IMMEDIATE takes the write lock at the start, so what `work` checks still holds when it
    // writes. A null db stops here.
    if (!exec(db, "BEGIN IMMEDIATE")) return false;
    // Statements created inside `work` are finalised when it returns, before COMMIT runs. A failed
    // COMMIT falls through to the rollback as well.
    if (work() && exec(db, "COMMIT")) return true;
    exec(db, "ROLLBACK");
    return false;
  }

  // Inserts each prefix that ends at a backslash, then the whole path: "Software\Vexlor\123" gives
  // "Software", "Software\Vexlor" and the full key. Expects a normalised, non-empty path and an
  // open transaction; rows that already exist are ignored.
  bool insert_key_with_parents(int root, const std::string& path) {
    Statement insert(db, "INSERT OR IGNORE INTO registry_keys (root, path) VALUES (?1, ?2)");
    std::size_t cut = 0;
    do {
      // At the last component `cut` becomes npos, so substr() yields the whole path and the loop
      // ends after inserting it.
      cut = path.find('\\', cut + 1);
      insert.reset();
      if (!insert.bind(1, root).bind(2, std::string_view(path).substr(0, cut)).done()) return false;
    } while (cut != std::string::npos);
    return true;
  }

  bool key_row_exists(int root, const std::string& path) {
    Statement query(db, "SELECT 1 FROM registry_keys WHERE root = ?1 AND path = ?2");
    return query.bind(1, root).bind(2, path).step() == SQLITE_ROW;
  }
};

CRegistryStore::CRegistryStore(const std::string& path) : impl_(std::make_unique<Impl>()) {
  if (path.empty()) return;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code only keeps this from throwing; a folder that could not be made shows up as a
  // failed open below.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return;
  }
  // Another game may hold the write lock for a moment; wait for it rather than fail.
  sqlite3_busy_timeout(db, 5000);
  if (!exec(db, "PRAGMA journal_mode=WAL") || !exec(db, "PRAGMA synchronous=NORMAL") || !exec(db, kSchema)) {
    sqlite3_close(db);
    return;
  }
  impl_->db = db;
}

CRegistryStore::~CRegistryStore() = default;

bool CRegistryStore::ok() const { return impl_->db != nullptr; }

std::string CRegistryStore::default_path() {
  // Relative values of these variables are ignored, as the XDG rules ask.
  const char* data_home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base;
  if (data_home != nullptr && data_home[0] == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') return {};
    base = std::filesystem::path(home) / ".local" / "share";
  }
  return (base / "vexlor" / "registry.sqlite").string();
}

// Drops a backslash at the start or after another one, then a single trailing one:
// "\Software\\Vexlor\" becomes "Software\Vexlor". A path of backslashes alone becomes empty, which
// stands for the root itself. Letter case is kept, since the tables compare without it.
std::string CRegistryStore::normalise_key(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

bool CRegistryStore::key_exists(RegistryRoot root, std::string_view key) {
  const std::string path = normalise_key(key);
  if (path.empty()) return ok();
  return impl_->key_row_exists(root_number(root), path);
}

bool CRegistryStore::create_key(RegistryRoot root, std::string_view key) {
  const std::string path = normalise_key(key);
  if (path.empty()) return ok();  // the root itself always exists
  return impl_->write_transaction([&] { return impl_->insert_key_with_parents(root_number(root), path); });
}

// A root cannot be deleted, and a missing key counts as failure.
bool CRegistryStore::delete_key(RegistryRoot root, std::string_view key) {
  const std::string path = normalise_key(key);
  if (path.empty()) return false;
  return impl_->write_transaction([&] {
    if (!impl_->key_row_exists(root_number(root), path)) return false;
    // The match needs a backslash after the prefix, so deleting "Software\Vex" takes
    // "Software\Vex\1" but leaves "Software\Vexlor". Both deletes share the transaction, so values
    // cannot outlive their key.
    Statement values(impl_->db, "DELETE FROM registry_values WHERE " SUBKEYS_OF_2);
    Statement keys(impl_->db, "DELETE FROM registry_keys WHERE " SUBKEYS_OF_2);
    return values.bind(1, root_number(root)).bind(2, path).done() &&
           keys.bind(1, root_number(root)).bind(2, path).done();
  });
}

bool CRegistryStore::value_exists(RegistryRoot root, std::string_view key, std::string_view name) {
  return read_value(root, key, name).has_value();
}

std::optional<RegistryValue> CRegistryStore::read_value(RegistryRoot root, std::string_view key,
                                                        std::string_view name) {
  Statement query(impl_->db,
                  "SELECT type, text, number FROM registry_values WHERE root = ?1 AND path = ?2 AND name = ?3");
  if (query.bind(1, root_number(root)).bind(2, normalise_key(key)).bind(3, name).step() != SQLITE_ROW) {
    return std::nullopt;
  }
  // The variant's alternative follows the stored type, which is what read_string() and
  // read_number() test.
  if (query.column_int(0) == kTypeNumber) return RegistryValue(query.column_double(2));
  return RegistryValue(query.column_text(1));
}

std::optional<std::string> CRegistryStore::read_string(RegistryRoot root, std::string_view key,
                                                       std::string_view name) {
  auto value = read_value(root, key, name);
  if (!value || !std::holds_alternative<std::string>(*value)) return std::nullopt;
  return std::get<std::string>(std::move(*value));
}

std::optional<double> CRegistryStore::read_number(RegistryRoot root, std::string_view key, std::string_view name) {
  auto value = read_value(root, key, name);
  if (!value || !std::holds_alternative<double>(*value)) return std::nullopt;
  return std::get<double>(*value);
}

bool CRegistryStore::write_value(RegistryRoot root, std::string_view key, std::string_view name,
                                 const RegistryValue& value) {
  const std::string path = normalise_key(key);
  return impl_->write_transaction([&] {
    // Values directly under a root have an empty path and no key row, so there is nothing to
    // insert for them.
    if (!path.empty() && !impl_->insert_key_with_parents(root_number(root), path)) return false;
    Statement upsert(impl_->db,
                     "INSERT INTO registry_values (root, path, name, type, text, number) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
                     " ON CONFLICT (root, path, name) DO UPDATE SET"
                     " type = excluded.type, text = excluded.text, number = excluded.number");
    // Parameter 5 or 6 stays unbound, hence NULL, so overwriting a string with a number also
    // clears the old text.
    upsert.bind(1, root_number(root)).bind(2, path).bind(3, name);
    if (const auto* text = std::get_if<std::string>(&value)) {
      upsert.bind(4, kTypeString).bind(5, std::string_view(*text));
    } else {
      upsert.bind(4, kTypeNumber).bind(6, std::get<double>(value));
    }
    return upsert.done();
  });
}

bool CRegistryStore::delete_value(RegistryRoot root, std::string_view key, std::string_view name) {
  return impl_->write_transaction([&] {
    Statement erase(impl_->db, "DELETE FROM registry_values WHERE root = ?1 AND path = ?2 AND name = ?3");
    // Deleting no row still ends in SQLITE_DONE, so the change count tells whether the value
    // existed; if not, the result is false.
    return erase.bind(1, root_number(root)).bind(2, normalise_key(key)).bind(3, name).done() &&
           sqlite3_changes(impl_->db) > 0;
  });
}

}  // namespace vx
