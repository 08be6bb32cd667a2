/*
 * Manages the heap blocks behind RString and rounds the reals that the inline fast path leaves
 * over. Building functions get a block with one reference from allocate and then copy the text in;
 * append alone may change an existing block, and just when nobody else holds it. Empty results
 * carry no block, which is what empty() tests.
 */
#include "script/value.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace vx {

namespace {

constexpr std::size_t kMaxTextSize = 0xFFFFFFF0u;

}  // namespace

// Gives a block with one reference and its terminating zero set; the text bytes are still unset,
// so the caller must fill all of size. The extra byte holds the zero and is not counted in
// capacity.
RString::Block* RString::allocate(std::size_t size, std::size_t capacity) {
  if (capacity > kMaxTextSize) throw std::bad_alloc();
  auto* block = static_cast<Block*>(std::malloc(offsetof(Block, data) + capacity + 1));
  if (!block) throw std::bad_alloc();
  block->refs = 1;
  block->size = static_cast<std::uint32_t>(size);
  block->capacity = static_cast<std::uint32_t>(capacity);
  block->data[size] = '\0';
  return block;
}

void RString::free_block(Block* block) { std::free(block); }

RString::RString(std::string_view text) {
  if (text.empty()) return;
  block_ = allocate(text.size());
  std::memcpy(block_->data, text.data(), text.size());
}

RString RString::concat(std::string_view a, std::string_view b) {
  RString out;
  if (a.size() + b.size() == 0) return out;
  out.block_ = allocate(a.size() + b.size());
  if (!a.empty()) std::memcpy(out.block_->data, a.data(), a.size());
  if (!b.empty()) std::memcpy(out.block_->data + a.size(), b.data(), b.size());
  return out;
}

void RString::append(std::string_view text) {
  if (text.empty()) return;
  if (!block_) {
    *this = RString(text);
    return;
  }
  std::size_t size = block_->size;
  // Subtracting instead of adding keeps the check from wrapping, and the new total then fits the
  // 32-bit size field.
  if (text.size() > kMaxTextSize - size) throw std::bad_alloc();
  std::size_t total = size + text.size();
  // Text that lies inside the block itself would move with it.
  bool inside = text.data() >= block_->data && text.data() <= block_->data + size;
  // concat copies both parts before the assignment drops the old block, so text pointing into it
  // stays readable, and other holders keep their text unchanged.
  if (block_->refs != 1 || inside) {
    *this = concat(view(), text);
    return;
  }
  if (total > block_->capacity) {
    // A full block of 10 grows to 20 for one more byte, but to 40 when 30 are added, since 40
    // exceeds the doubled size.
    std::size_t capacity = std::max(total, std::min(kMaxTextSize, std::size_t(block_->capacity) * 2));
    // Kept in a separate pointer: when realloc fails the old block is still valid and still owned
    // by block_.
    auto* grown = static_cast<Block*>(std::realloc(block_, offsetof(Block, data) + capacity + 1));
    if (!grown) throw std::bad_alloc();
    block_ = grown;
    block_->capacity = static_cast<std::uint32_t>(capacity);
  }
  std::memcpy(block_->data + size, text.data(), text.size());
  block_->size = static_cast<std::uint32_t>(total);
  block_->data[total] = '\0';
}

RString RString::repeat(std::string_view text, std::int64_t count) {
  RString out;
  if (count <= 0 || text.empty()) return out;
  // Dividing avoids an overflowing product: 16 bytes may be repeated 268435455 times, and one more
  // throws.
  if (static_cast<std::uint64_t>(count) > 0xFFFFFFF0u / text.size()) throw std::bad_alloc();
  std::size_t total = text.size() * static_cast<std::size_t>(count);
  out.block_ = allocate(total);
  for (std::size_t at = 0; at < total; at += text.size()) std::memcpy(out.block_->data + at, text.data(), text.size());
  return out;
}

std::int64_t round_int64_any(double value) {
  // Out of range and NaN: the pattern the conversion instruction gives, without
  // relying on the undefined behaviour of a C++ cast.
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
#if defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(value));  // the same conversion, without a library call
#else
  // Follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5 gives 4.
  return std::llrint(value);
#endif
}

}  // namespace vx
