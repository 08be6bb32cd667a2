// The 3D device on OpenGL's fixed-function pipeline (compatibility profile).
// Every target (the back buffer and each render-target texture) is a framebuffer
// object stored top row first, with clip control's upper-left origin and 0..1
// depth, so matrices, viewports and read-backs in the contract's conventions
// (device3d.h) carry over unchanged; presenting blits the back buffer into the
// window, flipped.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/device3d.h"
#include "platform/gl_functions.h"

struct SDL_Window;

namespace vx {

class GlDevice final : public Device3D {
 public:
  // Creates a context for `window` and a back buffer of width x height; null on failure.
  static std::unique_ptr<GlDevice> create(SDL_Window* window, int width, int height, bool depth_buffer);
  ~GlDevice() override;

  int backbuffer_width() const override { return bb_width_; }
  int backbuffer_height() const override { return bb_height_; }
  bool reset(bool depth_buffer) override;
  DeviceCaps caps() const override;

  void begin_scene() override {}
  void end_scene() override {}
  bool present(const DeviceRect& source, const DeviceRect& dest, std::uint32_t band_argb) override;
  void set_swap_interval(bool wait_for_blank) override;
  bool read_window_pixels(const DeviceRect& rect, std::uint32_t* out_argb) override;

  void clear(bool target, bool depth, std::uint32_t argb, float z) override;
  void set_viewport(int x, int y, int width, int height) override;
  void set_transform(TransformKind kind, const Matrix4& matrix) override;

  void set_alpha_blend(bool enable) override;
  void set_blend_factors(int source, int dest) override;
  void set_alpha_test(bool enable, int reference, int compare) override;
  void set_cull_mode(CullMode mode) override;
  void set_lighting(bool enable) override;
  void set_shade_mode(ShadeMode mode) override;
  void set_depth_test(bool enable) override;
  void set_fog(bool enable, std::uint32_t argb, float start, float end, bool range_fog) override;

  void set_texture(TextureHandle texture) override;
  void set_texture_filter(bool linear) override;
  void set_texture_modulate(bool modulate) override;
  void set_texture_repeat(bool repeat) override;

  TextureHandle create_texture(int width, int height, bool render_target, int* real_width, int* real_height) override;
  bool upload_texture(TextureHandle texture, int x, int y, int width, int height, const void* bgra, int pitch) override;
  void free_texture(TextureHandle texture) override;
  void preload_texture(TextureHandle) override {}
  void set_texture_priority(TextureHandle texture, int priority) override;

  bool set_render_target(TextureHandle texture) override;
  TextureHandle render_target() const override { return target_; }
  bool read_pixels(TextureHandle target, const DeviceRect& rect, std::uint32_t* out_argb) override;
  bool copy_rect(TextureHandle source, const DeviceRect& rect, TextureHandle dest, int x, int y) override;

  void draw(PrimitiveKind kind, int count, const VertexColor* vertices) override;
  void draw(PrimitiveKind kind, int count, const VertexTex* vertices) override;
  void draw(PrimitiveKind kind, int count, const Vertex3D* vertices) override;

  void wait_vertical_blank() override;
  void set_batching(bool on) override;
  Stats stats() const override { return stats_; }

 private:
  struct Texture {
    int width = 0, height = 0;
    bool render_target = false;
    unsigned framebuffer = 0;  // made when first used as a target or read
    // parameters last applied to the texture object (stage states are per texture in GL)
    bool linear = false, repeat = false, params_set = false;
  };
  enum class Layout { Color, Tex, Normal };

  GlDevice(SDL_Window* window, void* context);
  bool make_backbuffer(int width, int height, bool depth_buffer);
  void free_backbuffer();
  void apply_default_states();
  void apply_modelview();
  void apply_projection();
  void apply_texture_params();
  // The GL viewport around the game's viewport, enlarged for the guard band, and the
  // scissor that keeps drawing inside the game's viewport.
  void apply_viewport();
  void restore_scissor();
  int guard_factor(int origin, int size, int axis) const;
  bool wants_guard_band() const;
  bool guarded() const;
  unsigned framebuffer_of(TextureHandle target);
  bool target_size(TextureHandle target, int* width, int* height);
  // The one place where geometry reaches the driver: n vertices of a GL mode.
  void send(unsigned mode, int n, Layout layout, const void* vertices, int stride);
  // Sends the waiting batch to the driver (before any state change or read-back).
  void flush();
  // Adds the primitives to the batch as a list of their kind's class (points, lines
  // or triangles), sending the batch first when it cannot take them.
  template <class V>
  void add_to_batch(PrimitiveKind kind, int count, const V* vertices, Layout layout, std::vector<V>& batch);

  SDL_Window* window_;
  void* context_;
  GlFunctions gl_;
  unsigned bb_framebuffer_ = 0, bb_color_ = 0, bb_depth_ = 0;
  int bb_width_ = 0, bb_height_ = 0;
  std::unordered_map<TextureHandle, Texture> textures_;
  TextureHandle target_ = 0;
  TextureHandle bound_texture_ = 0;
  int viewport_[4] = {0, 0, 0, 0};
  // Guard band: the GL viewport is this many times the game's along each axis (a
  // power of two, 1 for none), and the projection shrinks by as much.
  int guard_[2] = {1, 1};
  int max_viewport_[2] = {0, 0};     // the largest GL viewport
  int viewport_range_[2] = {0, 0};   // where a GL viewport's edges may lie
  Matrix4 transforms_[3];
  bool linear_ = false, repeat_ = false;
  unsigned front_face_ = 0;  // the GL winding that the screen shows clockwise
  std::vector<std::uint8_t> zeros_;
  Stats stats_;
  // The batch: primitives waiting with the states they were drawn with, as one list.
  bool batching_ = true;
  Layout batch_layout_ = Layout::Color;
  unsigned batch_mode_ = 0;  // GL_POINTS, GL_LINES or GL_TRIANGLES
  std::vector<VertexColor> batch_color_;
  std::vector<VertexTex> batch_tex_;
  // Cached states, so that setting a state to what it is does not break the batch.
  bool modulate_ = true;
  int blend_source_ = 0, blend_dest_ = 0;
};

}  // namespace vx
