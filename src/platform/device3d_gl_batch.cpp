// The device's batch. Sprites, tiles and primitives arrive a few vertices at a
// time; consecutive ones drawn with the same states are gathered here as one list
// (points, lines or triangles) and sent in one draw call. Every operation that
// changes a state, reads or copies a target, or presents sends the batch first, so
// the pixels are those of drawing each primitive in order.
//
// Strips and fans always become lists, batched or not, so that each triangle reaches
// the rasteriser with the same vertices in the same order either way (the
// interpolation of a triangle can differ in its last bit with the order). With the
// first vertex provoking, a fan's triangle i is (i + 1, i + 2, 0) and a strip's odd
// triangle (i, i + 2, i + 1): each keeps its winding and its flat colour.
#include <SDL2/SDL_opengl.h>

#include <cstddef>

#include "platform/device3d_gl.h"

namespace vx {

namespace {

// Vertices above this send the batch (8192 quads).
constexpr std::size_t kBatchVertices = 8192 * 6;

GLenum gl_mode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::PointList: return GL_POINTS;
    case PrimitiveKind::LineList: return GL_LINES;
    case PrimitiveKind::LineStrip: return GL_LINE_STRIP;
    case PrimitiveKind::TriangleList: return GL_TRIANGLES;
    case PrimitiveKind::TriangleStrip: return GL_TRIANGLE_STRIP;
    case PrimitiveKind::TriangleFan: return GL_TRIANGLE_FAN;
  }
  return GL_POINTS;
}

// The list mode that the kind's primitives join.
GLenum list_mode(PrimitiveKind kind) {
  switch (kind) {
    case PrimitiveKind::PointList: return GL_POINTS;
    case PrimitiveKind::LineList:
    case PrimitiveKind::LineStrip: return GL_LINES;
    default: return GL_TRIANGLES;
  }
}

// Vertices that `count` primitives of `kind` add to a list.
std::size_t list_vertices(PrimitiveKind kind, int count) {
  switch (list_mode(kind)) {
    case GL_POINTS: return static_cast<std::size_t>(count);
    case GL_LINES: return static_cast<std::size_t>(count) * 2;
    default: return static_cast<std::size_t>(count) * 3;
  }
}

template <class V>
void append_as_list(PrimitiveKind kind, int count, const V* v, std::vector<V>& out) {
  switch (kind) {
    case PrimitiveKind::PointList:
    case PrimitiveKind::LineList:
    case PrimitiveKind::TriangleList:
      out.insert(out.end(), v, v + list_vertices(kind, count));
      return;
    case PrimitiveKind::LineStrip:
      for (int i = 0; i < count; ++i) {
        out.push_back(v[i]);
        out.push_back(v[i + 1]);
      }
      return;
    case PrimitiveKind::TriangleStrip:
      for (int i = 0; i < count; ++i) {
        const bool odd = i & 1;
        out.push_back(v[i]);
        out.push_back(v[i + (odd ? 2 : 1)]);
        out.push_back(v[i + (odd ? 1 : 2)]);
      }
      return;
    case PrimitiveKind::TriangleFan:
      for (int i = 0; i < count; ++i) {
        out.push_back(v[i + 1]);
        out.push_back(v[i + 2]);
        out.push_back(v[0]);
      }
      return;
  }
}

}  // namespace

void GlDevice::set_batching(bool on) {
  flush();
  batching_ = on;
}

void GlDevice::flush() {
  if (!batch_color_.empty()) {
    send(batch_mode_, static_cast<int>(batch_color_.size()), Layout::Color, batch_color_.data(), sizeof(VertexColor));
    batch_color_.clear();
  }
  if (!batch_tex_.empty()) {
    send(batch_mode_, static_cast<int>(batch_tex_.size()), Layout::Tex, batch_tex_.data(), sizeof(VertexTex));
    batch_tex_.clear();
  }
}

template <class V>
void GlDevice::add_to_batch(PrimitiveKind kind, int count, const V* vertices, Layout layout, std::vector<V>& batch) {
  const GLenum mode = list_mode(kind);
  const std::size_t added = list_vertices(kind, count);
  if (batch_layout_ != layout || batch_mode_ != mode || batch.size() + added > kBatchVertices) flush();
  batch_layout_ = layout;
  batch_mode_ = mode;
  if (batch.capacity() == 0) batch.reserve(kBatchVertices);
  append_as_list(kind, count, vertices, batch);
}

void GlDevice::draw(PrimitiveKind kind, int count, const VertexColor* vertices) {
  ++stats_.draws;
  const int n = primitive_vertex_count(kind, count);
  if (n < 1 || !vertices) return;
  add_to_batch(kind, count, vertices, Layout::Color, batch_color_);
  if (!batching_) flush();
}

void GlDevice::draw(PrimitiveKind kind, int count, const VertexTex* vertices) {
  ++stats_.draws;
  const int n = primitive_vertex_count(kind, count);
  if (n < 1 || !vertices) return;
  add_to_batch(kind, count, vertices, Layout::Tex, batch_tex_);
  if (!batching_) flush();
}

// Lit 3D geometry comes in large pieces: it is sent as it is.
void GlDevice::draw(PrimitiveKind kind, int count, const Vertex3D* vertices) {
  ++stats_.draws;
  const int n = primitive_vertex_count(kind, count);
  if (n < 1 || !vertices) return;
  flush();
  send(gl_mode(kind), n, Layout::Normal, vertices, sizeof(Vertex3D));
}

void GlDevice::send(unsigned mode, int n, Layout layout, const void* vertices, int stride) {
  const auto* base = static_cast<const std::uint8_t*>(vertices);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glVertexPointer(3, GL_FLOAT, stride, base);
  const std::size_t color_offset = layout == Layout::Normal ? offsetof(Vertex3D, color) : offsetof(VertexTex, color);
  glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + color_offset);
  if (layout == Layout::Color) {
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
  } else {
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride,
                      base + (layout == Layout::Normal ? offsetof(Vertex3D, u) : offsetof(VertexTex, u)));
  }
  if (layout == Layout::Normal) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, base + offsetof(Vertex3D, nx));
  } else {
    // Layouts without a normal are lit with a zero normal: lights add nothing to them.
    glDisableClientState(GL_NORMAL_ARRAY);
    glNormal3f(0, 0, 0);
  }
  glDrawArrays(mode, 0, n);
  ++stats_.draw_calls;
  stats_.vertices += static_cast<std::uint64_t>(n);
}

}  // namespace vx
