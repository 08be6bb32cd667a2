// A real X display for tests: a private Xvfb server on a display number it picks
// itself, and what a person would see on it (the screen's pixels, the windows
// shown and their properties). The server stops with the test program (also when
// the program dies).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vx::testing {

struct RShownWindow {
  Window id = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

// The test's own connection watches windows that the program under test may take
// away at any moment (between listing the windows and asking for their attributes, say):
// an X error on that connection means "gone" and must not end the test program, whose
// default X error handler would exit. Errors on other connections (SDL's, in tests that
// drive the form in-process) go to the handler that was there before.
inline Display* g_probe_display = nullptr;
inline XErrorHandler g_previous_x_error_handler = nullptr;

inline int probe_x_error(Display* display, XErrorEvent* event) {
  if (display == g_probe_display) return 0;
  return g_previous_x_error_handler ? g_previous_x_error_handler(display, event) : 0;
}

class XServer {
 public:
  XServer(int width, int height) { start(width, height); }
  ~XServer() { stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // "" when the server runs, else why not.
  const std::string& error() const { return error_; }
  const std::string& display_name() const { return name_; }
  Display* connection() const { return display_; }

  // The screen's pixels in a rectangle, 0xFFRRGGBB, top row first.
  std::vector<std::uint32_t> capture(int x, int y, int width, int height) const {
    std::vector<std::uint32_t> out;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
      for (int col = 0; col < width; ++col)
        out.push_back(0xFF000000u | (static_cast<std::uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
  }

  // Fills the screen's background with one colour (0xRRGGBB).
  void set_background(std::uint32_t rgb) const {
    const Window root = DefaultRootWindow(display_);
    XSetWindowBackground(display_, root, rgb);
    XClearWindow(display_, root);
    XSync(display_, False);
  }

  // The top-level windows that are shown now.
  std::vector<RShownWindow> shown_windows() const {
    std::vector<RShownWindow> shown;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return shown;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
        shown.push_back(RShownWindow{children[i], a.x, a.y, a.width, a.height});
    }
    if (children) XFree(children);
    return shown;
  }

  // A window's 32-bit property as a list of numbers; empty when it is not set.
  std::vector<unsigned long> property(Window window, const char* name) const {
    std::vector<unsigned long> values;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display_, name, False);
    if (XGetWindowProperty(display_, window, atom, 0, 64, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32) {
      const auto* items = reinterpret_cast<const unsigned long*>(data);
      values.assign(items, items + count);
    }
    if (data) XFree(data);
    return values;
  }

 private:
  static std::string find_program(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      const std::string candidate = dir + "/" + name;
      if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
  }

  void start(int width, int height) {
    const std::string program = find_program("Xvfb");
    if (program.empty()) {
      error_ = "Xvfb is not installed: run scripts/install-deps (it installs the xvfb package)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      error_ = "cannot make a pipe for Xvfb";
      return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(fds[1]);
    pid_ = fork();
    if (pid_ == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives the test program
      close(fds[0]);
      const int null_fd = open("/dev/null", O_WRONLY);
      dup2(null_fd, 1);
      dup2(null_fd, 2);
      execl(program.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buffer[16];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
      error_ = "Xvfb did not start (" + program + ")";
      return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) {
      error_ = "cannot connect to Xvfb on " + name_;
      return;
    }
    g_probe_display = display_;
    const XErrorHandler previous = XSetErrorHandler(probe_x_error);
    if (previous != probe_x_error) g_previous_x_error_handler = previous;
  }

  void stop() {
    if (display_ && g_probe_display == display_) g_probe_display = nullptr;
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  pid_t pid_ = -1;
  Display* display_ = nullptr;
  std::string name_;
  std::string error_;
};

}  // namespace vx::testing
