// The 3D device: every operation the graphics subsystem asks of the platform's
// renderer, in one small contract. Its conventions: row-vector 4x4 matrices (a point
// p becomes p x M), depth range 0..1, pixel centres on whole coordinates, 32-bit
// colours as ARGB integers, and every render target and image stored top row first
// with bytes blue, green, red, alpha.
// No platform header is included here, so the logic above it stays testable.
#pragma once

#include <cstdint>

namespace vx {

// Row-vector matrix, m[row * 4 + column].
struct Matrix4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool operator==(const Matrix4&) const = default;
};

// a x b: the transformation of a first, then that of b.
Matrix4 multiply_matrices(const Matrix4& a, const Matrix4& b);

struct DeviceRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const DeviceRect&) const = default;
};

// Primitive kinds as games number them (draw_primitive_begin).
enum class PrimitiveKind { PointList = 1, LineList = 2, LineStrip = 3, TriangleList = 4, TriangleStrip = 5, TriangleFan = 6 };

// Vertices needed for `count` primitives of `kind`.
int primitive_vertex_count(PrimitiveKind kind, int count);

// Vertex layouts. Colours are 32-bit ARGB.
struct VertexColor {  // position + diffuse
  float x, y, z;
  std::uint32_t color;
};
struct VertexTex {  // position + diffuse + one texture coordinate
  float x, y, z;
  std::uint32_t color;
  float u, v;
};
struct Vertex3D {  // position + normal + diffuse + one texture coordinate (36 bytes)
  float x, y, z;
  float nx, ny, nz;
  std::uint32_t color;
  float u, v;
};
static_assert(sizeof(Vertex3D) == 36);

enum class TransformKind { World = 0, View = 1, Projection = 2 };

// Raster capabilities that the fog code consults.
struct DeviceCaps {
  bool fog_table = false;
  bool fog_vertex = false;
  bool fog_range = false;
};

// Render-state values have fixed numbers (below); blend factors are numbered as games
// number them, so the graphics layer's copies of the states and games' blend factors
// pass through unchanged.
enum class CullMode { None = 1, Clockwise = 2, CounterClockwise = 3 };
enum class ShadeMode { Flat = 1, Gouraud = 2 };
// Blend factors 1 zero, 2 one, 3 source colour, 4 inverse source colour, 5 source
// alpha, 6 inverse source alpha, 7 destination alpha, 8 inverse destination alpha,
// 9 destination colour, 10 inverse destination colour, 11 source alpha saturated.
// Compare functions 1 never, 2 less, 3 equal, 4 less-equal, 5 greater, 6 not equal,
// 7 greater-equal, 8 always.

// A texture of the device; 0 is no texture.
using TextureHandle = std::uint32_t;

class Device3D {
 public:
  virtual ~Device3D() = default;

  // The back buffer: an off-screen target at least as large as any region.
  virtual int backbuffer_width() const = 0;
  virtual int backbuffer_height() const = 0;
  // Recreates the back buffer (with a depth buffer when asked) and returns every
  // state to its default. Render-target textures are lost.
  virtual bool reset(bool depth_buffer) = 0;
  virtual DeviceCaps caps() const = 0;

  virtual void begin_scene() = 0;
  virtual void end_scene() = 0;
  // Shows `source` of the back buffer in `dest` of the window's client area; the
  // rest of the client area gets `band_argb`. False when the frame could not be shown.
  virtual bool present(const DeviceRect& source, const DeviceRect& dest, std::uint32_t band_argb) = 0;
  virtual void set_swap_interval(bool wait_for_blank) = 0;
  // Reads the last presented frame from the window (top row first), where the
  // window system keeps it; false otherwise. For screenshots of the whole window.
  virtual bool read_window_pixels(const DeviceRect& rect, std::uint32_t* out_argb) = 0;

  // Clears the viewport of the current target.
  virtual void clear(bool target, bool depth, std::uint32_t argb, float z) = 0;
  virtual void set_viewport(int x, int y, int width, int height) = 0;  // depth 0..1
  virtual void set_transform(TransformKind kind, const Matrix4& matrix) = 0;

  // Render states; they hold for later draws until reset.
  virtual void set_alpha_blend(bool enable) = 0;
  virtual void set_blend_factors(int source, int dest) = 0;
  virtual void set_alpha_test(bool enable, int reference, int compare) = 0;
  virtual void set_cull_mode(CullMode mode) = 0;
  virtual void set_lighting(bool enable) = 0;
  virtual void set_shade_mode(ShadeMode mode) = 0;
  virtual void set_depth_test(bool enable) = 0;
  virtual void set_fog(bool enable, std::uint32_t argb, float start, float end, bool range_fog) = 0;

  // Texture stage 0.
  virtual void set_texture(TextureHandle texture) = 0;  // 0 removes it
  virtual void set_texture_filter(bool linear) = 0;
  virtual void set_texture_modulate(bool modulate) = 0;  // texture x vertex colour, or texture only
  virtual void set_texture_repeat(bool repeat) = 0;      // wrap, or clamp

  // Creates an A8R8G8B8 texture with one level at a size the device accepts
  // (written to real_width/real_height); 0 on failure. Contents start transparent black.
  virtual TextureHandle create_texture(int width, int height, bool render_target, int* real_width, int* real_height) = 0;
  // Uploads width x height pixels (4 bytes each, `pitch` bytes per row) into
  // (x, y) of level 0.
  virtual bool upload_texture(TextureHandle texture, int x, int y, int width, int height, const void* bgra, int pitch) = 0;
  virtual void free_texture(TextureHandle texture) = 0;
  virtual void preload_texture(TextureHandle texture) = 0;
  virtual void set_texture_priority(TextureHandle texture, int priority) = 0;

  // Makes a render-target texture the target (no depth buffer); 0 is the back buffer.
  virtual bool set_render_target(TextureHandle texture) = 0;
  virtual TextureHandle render_target() const = 0;
  // Copies a rectangle of a target (0 = back buffer) into memory, top row first,
  // 32-bit ARGB. The back buffer has no alpha: it reads as 255.
  virtual bool read_pixels(TextureHandle target, const DeviceRect& rect, std::uint32_t* out_argb) = 0;
  // Copies a rectangle between render targets (0 = back buffer) without scaling.
  virtual bool copy_rect(TextureHandle source, const DeviceRect& rect, TextureHandle dest, int x, int y) = 0;

  // Draws `count` primitives from memory with the current states.
  virtual void draw(PrimitiveKind kind, int count, const VertexColor* vertices) = 0;
  virtual void draw(PrimitiveKind kind, int count, const VertexTex* vertices) = 0;
  virtual void draw(PrimitiveKind kind, int count, const Vertex3D* vertices) = 0;

  // Returns when the next vertical blank begins (at once where that is unknown).
  virtual void wait_vertical_blank() = 0;

  // Consecutive draws with the same states go to the driver together (on by
  // default); what is drawn is the same either way. Off: every draw is sent at once.
  virtual void set_batching(bool on) = 0;

  // Counters for the debug window and benchmarks.
  struct Stats {
    std::uint64_t draws = 0;       // draw calls made on the device
    std::uint64_t draw_calls = 0;  // draw calls sent to the driver
    std::uint64_t vertices = 0;    // vertices sent to the driver
  };
  virtual Stats stats() const = 0;
};

}  // namespace vx
