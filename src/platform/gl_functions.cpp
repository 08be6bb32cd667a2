/*
 * Fills the table of OpenGL function pointers by asking SDL for each name, with the GL context
 * already current.
 */
#include "platform/gl_functions.h"

#include <SDL2/SDL.h>

namespace vx {

namespace {
// F is deduced from the member passed in, so the cast yields that entry point's own signature.
template <typename F>
bool lookup(F& f, const char* name) {
  f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  return f != nullptr;
}
}  // namespace

bool GlFunctions::load() {
  // `&=` does not short-circuit, so every lookup runs even after one has failed.
  bool ok = true;
  ok &= lookup(GenFramebuffers, "glGenFramebuffers");
  ok &= lookup(DeleteFramebuffers, "glDeleteFramebuffers");
  ok &= lookup(BindFramebuffer, "glBindFramebuffer");
  ok &= lookup(FramebufferTexture2D, "glFramebufferTexture2D");
  ok &= lookup(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  ok &= lookup(CheckFramebufferStatus, "glCheckFramebufferStatus");
  ok &= lookup(GenRenderbuffers, "glGenRenderbuffers");
  ok &= lookup(DeleteRenderbuffers, "glDeleteRenderbuffers");
  ok &= lookup(BindRenderbuffer, "glBindRenderbuffer");
  ok &= lookup(RenderbufferStorage, "glRenderbufferStorage");
  ok &= lookup(BlitFramebuffer, "glBlitFramebuffer");
  ok &= lookup(ClipControl, "glClipControl");
  lookup(ProvokingVertex, "glProvokingVertex");  // optional: flat shading then takes the last vertex
  return ok;
}

}  // namespace vx
