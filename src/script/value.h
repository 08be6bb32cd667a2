// Script values: a real or a string of 8-bit characters. Strings are reference-counted
// blocks, so copying a value never copies its text and a real never touches the heap.
// A block is never changed while it is shared: append writes in place only into a
// block that this string alone holds, so copies stay independent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

// Shared text, copied on write. Empty text holds no block at all.
class RString {
 public:
  RString() = default;
  RString(std::string_view text);  // NOLINT: implicit on purpose
  RString(const RString& other) : block_(other.block_) { if (block_) ++block_->refs; }
  RString(RString&& other) noexcept : block_(other.block_) { other.block_ = nullptr; }
  RString& operator=(const RString& other) {
    Block* block = other.block_;
    if (block) ++block->refs;  // first, so self-assignment is safe
    release();
    block_ = block;
    return *this;
  }
  RString& operator=(RString&& other) noexcept {
    if (this != &other) {
      release();
      block_ = other.block_;
      other.block_ = nullptr;
    }
    return *this;
  }
  ~RString() { release(); }

  std::string_view view() const { return block_ ? std::string_view(block_->data, block_->size) : std::string_view(); }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }
  const char* c_str() const { return block_ ? block_->data : ""; }
  std::size_t size() const { return block_ ? block_->size : 0; }
  bool empty() const { return block_ == nullptr; }

  // a + b in one allocation.
  static RString concat(std::string_view a, std::string_view b);
  // Adds text at the end: in place when the block is not shared (growing it
  // geometrically, so a string built piece by piece costs linear time), else into a
  // fresh block.
  void append(std::string_view text);
  // text repeated count times (empty for count <= 0).
  static RString repeat(std::string_view text, std::int64_t count);

  friend bool operator==(const RString& a, const RString& b) { return a.view() == b.view(); }

 private:
  struct Block {
    std::uint32_t refs;
    std::uint32_t size;
    std::uint32_t capacity;  // bytes of text the block has room for
    char data[1];            // size bytes, then a terminating zero
  };
  static Block* allocate(std::size_t size, std::size_t capacity);
  static Block* allocate(std::size_t size) { return allocate(size, size); }
  void release() {
    if (block_ && --block_->refs == 0) free_block(block_);
    block_ = nullptr;
  }
  static void free_block(Block* block);
  Block* block_ = nullptr;
};

constexpr std::int32_t kValueReal = 0;
constexpr std::int32_t kValueString = 1;

// A script value. Producing a real leaves the string field alone; it is never
// looked at while kind is real.
struct RValue {
  std::int32_t kind = kValueReal;
  double real = 0;
  RString str;

  RValue() = default;
  RValue(double value) : real(value) {}  // NOLINT
  RValue(std::string_view text) : kind(kValueString), str(text) {}  // NOLINT
  RValue(RString text) : kind(kValueString), str(std::move(text)) {}  // NOLINT

  bool is_real() const { return kind == kValueReal; }
  bool is_string() const { return kind == kValueString; }
  void set_real(double value) { kind = kValueReal; real = value; }
  void set_string(RString text) { kind = kValueString; str = std::move(text); }
  // Truth of a real: 0.5 or more.
  bool truth() const { return real >= 0.5; }

  // Equal kinds and equal meaningful field (for tests and saved-form checks).
  friend bool operator==(const RValue& a, const RValue& b) {
    if (a.kind != b.kind) return false;
    return a.kind == kValueReal ? a.real == b.real : a.str == b.str;
  }
};

// Rounds to the nearest integer, ties to even, into 64 bits (the floating-point
// unit's default mode; NaN and values out of range give the "integer indefinite"
// pattern INT64_MIN).
std::int64_t round_int64_any(double value);
inline std::int64_t round_int64(double value) {
  // Below 2^51 in size, adding and taking away 1.5 x 2^52 leaves the nearest integer,
  // rounded as the unit rounds (ties to even), without a library call.
  constexpr double kLimit = 2251799813685248.0, kShift = 6755399441055744.0;
  if (value > -kLimit && value < kLimit) return static_cast<std::int64_t>((value + kShift) - kShift);
  return round_int64_any(value);
}
// The low 32 bits of round_int64: instance values and indices.
inline std::int32_t round_int32(double value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(round_int64(value))));
}

// A value handed to an integer parameter of a built-in function or variable (an index,
// a number, a kind): its real part rounded to the nearest integer, ties to even, as
// round_int32 rounds. Every built-in converts its integer arguments with this.
inline std::int32_t int_argument(const RValue& value) { return round_int32(value.real); }

}  // namespace vx
