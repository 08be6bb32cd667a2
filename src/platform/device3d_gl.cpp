#include "platform/device3d_gl.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vx {

namespace {

// GL's blend factor for the contract's factor number (device3d.h); GL_INVALID_ENUM for
// an unknown number.
GLenum gl_blend(int factor) {
  switch (factor) {
    case 1: return GL_ZERO;
    case 2: return GL_ONE;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
  }
  return GL_INVALID_ENUM;
}

GLenum gl_compare(int compare) {
  static const GLenum table[] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return compare >= 1 && compare <= 8 ? table[compare - 1] : GL_ALWAYS;
}

void set_clear_color(std::uint32_t argb) {
  glClearColor(((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
               ((argb >> 24) & 255) / 255.0f);
}

// Errors left by earlier calls must not be taken for the next call's failure.
void clear_gl_errors() {
  for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
  }
}

int next_power_of_two(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// Clips a rectangle to 0..width x 0..height; false when nothing is left.
bool clip_rect(DeviceRect& r, int width, int height) {
  r.left = std::max(r.left, 0);
  r.top = std::max(r.top, 0);
  r.right = std::min(r.right, width);
  r.bottom = std::min(r.bottom, height);
  return r.left < r.right && r.top < r.bottom;
}

}  // namespace

GlDevice::GlDevice(SDL_Window* window, void* context) : window_(window), context_(context) {}

std::unique_ptr<GlDevice> GlDevice::create(SDL_Window* window, int width, int height, bool depth_buffer) {
#ifdef __GLIBC__
  // The software rasteriser allocates and frees large vertex and bin stores for every
  // batch it draws. By default the C library gives the freed top of the heap back to
  // the system each time and then faults it in again page by page for the next batch,
  // which costs more than the drawing; freed memory up to this much is kept instead.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return nullptr;
  std::unique_ptr<GlDevice> device(new GlDevice(window, context));
  if (!device->gl_.load()) return nullptr;
  // Top row first and depth 0..1, as the contract has every target.
  device->gl_.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  if (device->gl_.ProvokingVertex) device->gl_.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  // Front faces are those that appear clockwise on screen; with the upper-left
  // origin GL sees the screen's winding as it is.
  device->front_face_ = GL_CW;
  // The limits of the guard band; without a known range there is none.
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, device->max_viewport_);
  clear_gl_errors();
  GLfloat range[2] = {0, 0};
  glGetFloatv(GL_VIEWPORT_BOUNDS_RANGE, range);
  if (glGetError() == GL_NO_ERROR) {
    device->viewport_range_[0] = static_cast<int>(std::ceil(range[0]));
    device->viewport_range_[1] = static_cast<int>(std::floor(range[1]));
  }
  if (!device->make_backbuffer(width, height, depth_buffer)) return nullptr;
  device->apply_default_states();
  return device;
}

GlDevice::~GlDevice() {
  SDL_GL_MakeCurrent(window_, context_);
  for (auto& [handle, texture] : textures_) {
    if (texture.framebuffer) gl_.DeleteFramebuffers(1, &texture.framebuffer);
    GLuint name = handle;
    glDeleteTextures(1, &name);
  }
  free_backbuffer();
  SDL_GL_DeleteContext(context_);
}

bool GlDevice::make_backbuffer(int width, int height, bool depth_buffer) {
  bb_width_ = std::max(width, 1);
  bb_height_ = std::max(height, 1);
  gl_.GenFramebuffers(1, &bb_framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, bb_framebuffer_);
  // The colour is a texture that the driver stores blue, green, red, alpha (asking for
  // plain RGBA and giving pixels in that order lets it keep them so): the software
  // rasteriser keeps its fast paths (its own guard band, whole rectangles, plain
  // spans) for that layout only. The desktop format has no alpha: the channel is
  // cleared to 1 here and never written (see set_render_target), so destination
  // alpha always reads as 1.
  glGenTextures(1, &bb_color_);
  glBindTexture(GL_TEXTURE_2D, bb_color_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bb_width_, bb_height_, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  glBindTexture(GL_TEXTURE_2D, bound_texture_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bb_color_, 0);
  if (depth_buffer) {
    gl_.GenRenderbuffers(1, &bb_depth_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, bb_depth_);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, bb_width_, bb_height_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, bb_depth_);
  }
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  return true;
}

void GlDevice::free_backbuffer() {
  if (!gl_.BindFramebuffer) return;  // the context never got that far
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (bb_framebuffer_) gl_.DeleteFramebuffers(1, &bb_framebuffer_);
  if (bb_color_) glDeleteTextures(1, &bb_color_);
  if (bb_depth_) gl_.DeleteRenderbuffers(1, &bb_depth_);
  bb_framebuffer_ = bb_color_ = bb_depth_ = 0;
}

bool GlDevice::reset(bool depth_buffer) {
  flush();
  SDL_GL_MakeCurrent(window_, context_);
  // Render targets live in device memory and are lost; managed textures survive.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.render_target) {
      if (it->second.framebuffer) gl_.DeleteFramebuffers(1, &it->second.framebuffer);
      GLuint name = it->first;
      glDeleteTextures(1, &name);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  free_backbuffer();
  SDL_DisplayMode mode;
  int width = bb_width_, height = bb_height_;
  if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) == 0) {
    width = mode.w;
    height = mode.h;
  }
  if (!make_backbuffer(width, height, depth_buffer)) return false;
  apply_default_states();
  return true;
}

void GlDevice::apply_default_states() {
  set_render_target(0);
  for (auto& t : transforms_) t = Matrix4{};
  // Lighting comes only from the lights: no global ambient, vertex colour as diffuse.
  const GLfloat zero[4] = {0, 0, 0, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
  glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glFrontFace(front_face_);
  glDisable(GL_DITHER);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  // The states a device starts with and returns to on reset: no blending (factors one
  // and zero), no alpha test, counter-clockwise faces culled, lighting on, Gouraud
  // shading, the depth test on with a depth buffer, no fog and no texture.
  set_alpha_blend(false);
  glBlendFunc(GL_ONE, GL_ZERO);
  blend_source_ = 2;
  blend_dest_ = 1;
  set_alpha_test(false, 0, 8);
  set_cull_mode(CullMode::CounterClockwise);
  set_lighting(true);
  set_shade_mode(ShadeMode::Gouraud);
  set_depth_test(bb_depth_ != 0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  set_fog(false, 0, 0, 1, false);
  bound_texture_ = 0;
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  linear_ = repeat_ = false;
  modulate_ = true;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  set_viewport(0, 0, bb_width_, bb_height_);
  apply_modelview();
}

DeviceCaps GlDevice::caps() const { return DeviceCaps{true, true, false}; }

bool GlDevice::present(const DeviceRect& source, const DeviceRect& dest, std::uint32_t band_argb) {
  flush();
  int window_width = 0, window_height = 0;
  SDL_GL_GetDrawableSize(window_, &window_width, &window_height);
  clear_gl_errors();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, bb_framebuffer_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The bands around the picture; none when the picture fills the window.
  const bool covered = std::min(dest.left, dest.right) <= 0 && std::min(dest.top, dest.bottom) <= 0 &&
                       std::max(dest.left, dest.right) >= window_width &&
                       std::max(dest.top, dest.bottom) >= window_height;
  if (!covered) {
    set_clear_color(band_argb | 0xFF000000u);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The window's rows run bottom up: flip while copying. Nearest pixels: a filter
  // would pull in the back buffer beyond the region at the edges.
  gl_.BlitFramebuffer(source.left, source.top, source.right, source.bottom, dest.left, window_height - dest.top,
                      dest.right, window_height - dest.bottom, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  SDL_GL_SwapWindow(window_);
  restore_scissor();
  set_render_target(target_);
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::set_swap_interval(bool wait_for_blank) { SDL_GL_SetSwapInterval(wait_for_blank ? 1 : 0); }

bool GlDevice::read_window_pixels(const DeviceRect& rect, std::uint32_t* out_argb) {
  flush();
  int window_width = 0, window_height = 0;
  SDL_GL_GetDrawableSize(window_, &window_width, &window_height);
  DeviceRect r = rect;
  if (!clip_rect(r, window_width, window_height) || !(r == rect)) return false;
  clear_gl_errors();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  const int w = r.width(), h = r.height();
  for (int row = 0; row < h; ++row)
    glReadPixels(r.left, window_height - 1 - (r.top + row), w, 1, GL_BGRA, GL_UNSIGNED_BYTE, out_argb + row * w);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(target_));
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::clear(bool target, bool depth, std::uint32_t argb, float z) {
  flush();
  GLbitfield mask = 0;
  if (target) {
    // The back buffer's alpha is always 1: writing it as 1 keeps it so and lets the
    // clear write whole pixels, which is much cheaper than leaving a channel alone.
    set_clear_color(target_ == 0 ? argb | 0xFF000000u : argb);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth && target_ == 0 && bb_depth_) {
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (!mask) return;
  // A clear covers the viewport only, never the rest of the target: the scissor is the
  // viewport (while drawing only with a guard band).
  if (target_ == 0) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (!guarded()) glEnable(GL_SCISSOR_TEST);
  glClear(mask);
  if (!guarded()) glDisable(GL_SCISSOR_TEST);
  if (target_ == 0) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GlDevice::set_viewport(int x, int y, int width, int height) {
  flush();
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = std::max(width, 0);
  viewport_[3] = std::max(height, 0);
  apply_viewport();
  glDepthRange(0.0, 1.0);
  apply_projection();
}

// The rasteriser clips every triangle with a corner outside the viewport, and a
// sprite at the viewport's left or top edge has one (its corners lie half a pixel
// out): clipping takes it, and every triangle sent with it, off the fast path. So
// the GL viewport is made a power of two larger around the game's viewport and the
// projection smaller by as much, which gives every vertex the same window position
// to the last bit (only powers of two are scaled), and the scissor keeps the pixels
// inside the game's viewport, where clipping kept them before.
// The software rasteriser keeps a guard band of its own, cheaper than the scissor,
// for targets of its blue-green-red order without a depth buffer, such as the back
// buffer in 2D mode: only the back buffer with a depth buffer gets the device's.
bool GlDevice::wants_guard_band() const { return target_ == 0 && bb_depth_ != 0; }

int GlDevice::guard_factor(int origin, int size, int axis) const {
  constexpr int kGuard = 8;
  if (!wants_guard_band()) return 1;
  for (int k = kGuard; k > 1; k /= 2) {
    if (size % 2 != 0) break;  // the enlarged viewport would not start on a whole pixel
    const long long start = origin - static_cast<long long>(k - 1) * size / 2;
    const long long end = start + static_cast<long long>(k) * size;
    if (static_cast<long long>(k) * size <= max_viewport_[axis] && start >= viewport_range_[0] &&
        end <= viewport_range_[1])
      return k;
  }
  return 1;
}

void GlDevice::apply_viewport() {
  const int x = viewport_[0], y = viewport_[1], w = viewport_[2], h = viewport_[3];
  guard_[0] = guard_factor(x, w, 0);
  guard_[1] = guard_factor(y, h, 1);
  // Rows are stored top first, so the viewport's top is its GL origin.
  glViewport(x - (guard_[0] - 1) * w / 2, y - (guard_[1] - 1) * h / 2, guard_[0] * w, guard_[1] * h);
  restore_scissor();
}

bool GlDevice::guarded() const { return guard_[0] > 1 || guard_[1] > 1; }

void GlDevice::restore_scissor() {
  glScissor(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  if (guarded())
    glEnable(GL_SCISSOR_TEST);
  else
    glDisable(GL_SCISSOR_TEST);
}

void GlDevice::set_transform(TransformKind kind, const Matrix4& matrix) {
  flush();
  transforms_[static_cast<int>(kind)] = matrix;
  if (kind == TransformKind::Projection)
    apply_projection();
  else
    apply_modelview();
}

void GlDevice::apply_modelview() {
  glMatrixMode(GL_MODELVIEW);
  // GL reads the row-vector matrix column by column: exactly its transpose.
  const Matrix4 mv = multiply_matrices(transforms_[0], transforms_[1]);
  glLoadMatrixf(mv.m);
}

void GlDevice::apply_projection() {
  // Pixel centres lie on whole coordinates in the contract and half a pixel further
  // in GL: shift by half a pixel after projecting. The shift falls short by a 128th
  // of a pixel, so that a centre lying exactly on an edge goes to the shape whose
  // left or top edge it is (the top-left fill rule; GL leaves that tie to the
  // implementation).
  constexpr float kHalfPixel = 0.5f - 1.0f / 128;
  Matrix4 shift;
  if (viewport_[2] > 0) shift.m[12] = 2 * kHalfPixel / viewport_[2];
  if (viewport_[3] > 0) shift.m[13] = -2 * kHalfPixel / viewport_[3];
  Matrix4 p = multiply_matrices(transforms_[2], shift);
  // The guard band's enlarged viewport: x and y shrink by its factors (exactly).
  for (int row = 0; row < 4; ++row) {
    p.m[row * 4] /= static_cast<float>(guard_[0]);
    p.m[row * 4 + 1] /= static_cast<float>(guard_[1]);
  }
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(p.m);
  glMatrixMode(GL_MODELVIEW);
}

void GlDevice::set_alpha_blend(bool enable) {
  flush();
  enable ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
}

void GlDevice::set_blend_factors(int source, int dest) {
  const GLenum s = gl_blend(source), d = gl_blend(dest);
  if (s == GL_INVALID_ENUM || d == GL_INVALID_ENUM || (source == blend_source_ && dest == blend_dest_)) return;
  flush();
  glBlendFunc(s, d);
  blend_source_ = source;
  blend_dest_ = dest;
}

void GlDevice::set_alpha_test(bool enable, int reference, int compare) {
  flush();
  glAlphaFunc(gl_compare(compare), std::clamp(reference, 0, 255) / 255.0f);
  enable ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
}

void GlDevice::set_cull_mode(CullMode mode) {
  flush();
  if (mode == CullMode::None) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // front = clockwise on screen; "counter-clockwise" culls the back faces
  glCullFace(mode == CullMode::CounterClockwise ? GL_BACK : GL_FRONT);
}

void GlDevice::set_lighting(bool enable) {
  flush();
  enable ? glEnable(GL_LIGHTING) : glDisable(GL_LIGHTING);
}

void GlDevice::set_shade_mode(ShadeMode mode) {
  flush();
  glShadeModel(mode == ShadeMode::Flat ? GL_FLAT : GL_SMOOTH);
}

void GlDevice::set_depth_test(bool enable) {
  flush();
  enable ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
}

void GlDevice::set_fog(bool enable, std::uint32_t argb, float start, float end, bool) {
  flush();
  if (!enable) {
    glDisable(GL_FOG);
    return;
  }
  const GLfloat colour[4] = {((argb >> 16) & 255) / 255.0f, ((argb >> 8) & 255) / 255.0f, (argb & 255) / 255.0f,
                             ((argb >> 24) & 255) / 255.0f};
  glFogfv(GL_FOG_COLOR, colour);
  glFogf(GL_FOG_START, start);
  glFogf(GL_FOG_END, end);
  glEnable(GL_FOG);
}

void GlDevice::set_texture(TextureHandle texture) {
  if (texture && !textures_.count(texture)) texture = 0;
  if (texture == bound_texture_) return;
  flush();
  bound_texture_ = texture;
  if (!texture) {
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, texture);
  glEnable(GL_TEXTURE_2D);
  apply_texture_params();
}

void GlDevice::apply_texture_params() {
  if (!bound_texture_) return;
  Texture& t = textures_[bound_texture_];
  if (t.params_set && t.linear == linear_ && t.repeat == repeat_) return;
  const GLint filter = linear_ ? GL_LINEAR : GL_NEAREST;
  const GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.linear = linear_;
  t.repeat = repeat_;
  t.params_set = true;
}

void GlDevice::set_texture_filter(bool linear) {
  if (linear == linear_) return;
  flush();
  linear_ = linear;
  apply_texture_params();
}

void GlDevice::set_texture_repeat(bool repeat) {
  if (repeat == repeat_) return;
  flush();
  repeat_ = repeat;
  apply_texture_params();
}

void GlDevice::set_texture_modulate(bool modulate) {
  if (modulate == modulate_) return;
  flush();
  modulate_ = modulate;
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, modulate ? GL_MODULATE : GL_REPLACE);
}

TextureHandle GlDevice::create_texture(int width, int height, bool render_target, int* real_width, int* real_height) {
  flush();
  if (width < 1 || height < 1) return 0;
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  // Powers of two, as the hardware that games were made on required.
  const int tw = next_power_of_two(width), th = next_power_of_two(height);
  if (tw > max_size || th > max_size) return 0;
  clear_gl_errors();
  GLuint name = 0;
  glGenTextures(1, &name);
  if (!name) return 0;
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  zeros_.assign(static_cast<std::size_t>(tw) * 4, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tw, th, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
  for (int row = 0; row < th; ++row)
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, tw, 1, GL_BGRA, GL_UNSIGNED_BYTE, zeros_.data());
  glBindTexture(GL_TEXTURE_2D, bound_texture_);
  if (glGetError() != GL_NO_ERROR) {
    glDeleteTextures(1, &name);
    return 0;
  }
  Texture t;
  t.width = tw;
  t.height = th;
  t.render_target = render_target;
  textures_[name] = t;
  if (real_width) *real_width = tw;
  if (real_height) *real_height = th;
  return name;
}

bool GlDevice::upload_texture(TextureHandle texture, int x, int y, int width, int height, const void* bgra,
                              int pitch) {
  flush();
  auto it = textures_.find(texture);
  if (it == textures_.end() || width < 1 || height < 1 || x < 0 || y < 0 || x + width > it->second.width ||
      y + height > it->second.height || pitch < width * 4 || pitch % 4 != 0)
    return false;
  clear_gl_errors();
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE, bgra);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glBindTexture(GL_TEXTURE_2D, bound_texture_);
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::free_texture(TextureHandle texture) {
  flush();
  auto it = textures_.find(texture);
  if (it == textures_.end()) return;
  if (target_ == texture) set_render_target(0);
  if (bound_texture_ == texture) set_texture(0);
  if (it->second.framebuffer) gl_.DeleteFramebuffers(1, &it->second.framebuffer);
  GLuint name = texture;
  glDeleteTextures(1, &name);
  textures_.erase(it);
}

void GlDevice::set_texture_priority(TextureHandle texture, int priority) {
  if (!textures_.count(texture)) return;
  GLuint name = texture;
  const GLclampf p = std::clamp(static_cast<float>(priority), 0.0f, 1.0f);
  glPrioritizeTextures(1, &name, &p);
}

unsigned GlDevice::framebuffer_of(TextureHandle target) {
  if (target == 0) return bb_framebuffer_;
  auto it = textures_.find(target);
  if (it == textures_.end()) return 0;
  Texture& t = it->second;
  if (!t.framebuffer) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl_.GenFramebuffers(1, &t.framebuffer);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_FRAMEBUFFER, previous);
    if (!complete) {
      gl_.DeleteFramebuffers(1, &t.framebuffer);
      t.framebuffer = 0;
    }
  }
  return t.framebuffer;
}

bool GlDevice::target_size(TextureHandle target, int* width, int* height) {
  if (target == 0) {
    *width = bb_width_;
    *height = bb_height_;
    return true;
  }
  auto it = textures_.find(target);
  if (it == textures_.end()) return false;
  *width = it->second.width;
  *height = it->second.height;
  return true;
}

bool GlDevice::set_render_target(TextureHandle texture) {
  flush();
  if (texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !it->second.render_target) return false;
  }
  const unsigned framebuffer = framebuffer_of(texture);
  if (!framebuffer) return false;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, texture ? GL_TRUE : GL_FALSE);
  const bool was_guarded = guarded();
  target_ = texture;
  if (was_guarded != wants_guard_band()) {
    apply_viewport();
    apply_projection();
  }
  return true;
}

bool GlDevice::read_pixels(TextureHandle target, const DeviceRect& rect, std::uint32_t* out_argb) {
  flush();
  int width = 0, height = 0;
  if (!target_size(target, &width, &height)) return false;
  DeviceRect r = rect;
  if (!clip_rect(r, width, height) || !(r == rect)) return false;
  const unsigned framebuffer = framebuffer_of(target);
  if (!framebuffer) return false;
  clear_gl_errors();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadPixels(r.left, r.top, r.width(), r.height(), GL_BGRA, GL_UNSIGNED_BYTE, out_argb);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(target_));
  return glGetError() == GL_NO_ERROR;
}

bool GlDevice::copy_rect(TextureHandle source, const DeviceRect& rect, TextureHandle dest, int x, int y) {
  flush();
  int sw = 0, sh = 0, dw = 0, dh = 0;
  if (!target_size(source, &sw, &sh) || !target_size(dest, &dw, &dh)) return false;
  DeviceRect r = rect;
  if (!clip_rect(r, sw, sh) || !(r == rect)) return false;
  if (x < 0 || y < 0 || x + r.width() > dw || y + r.height() > dh) return false;
  const unsigned from = framebuffer_of(source), to = framebuffer_of(dest);
  if (!from || !to) return false;
  clear_gl_errors();
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, from);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glDisable(GL_SCISSOR_TEST);
  gl_.BlitFramebuffer(r.left, r.top, r.right, r.bottom, x, y, x + r.width(), y + r.height(), GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
  restore_scissor();
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_of(target_));
  return glGetError() == GL_NO_ERROR;
}

void GlDevice::wait_vertical_blank() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(window_), 0), &mode) != 0 ||
      mode.refresh_rate <= 0)
    return;
  // No blank signal is exposed: wait for the next tick of the refresh clock.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::nanoseconds(1000000000LL / mode.refresh_rate);
  const auto now = Clock::now().time_since_epoch();
  std::this_thread::sleep_for(period - now % period);
}

}  // namespace vx
