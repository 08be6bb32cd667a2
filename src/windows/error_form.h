// The error form: the list of error messages of this run, with Abort, Ignore, Copy and
// Clear. Drawn inside the game window by whoever installs a presenter once the display
// exists; without one it takes its default answer (Abort) at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class EErrorFormResult { Abort, Ignore };

class TErrorForm {
 public:
  // Caption and layout of the form, for the presenter.
  static constexpr const char* kCaption = "Error Messages";
  static constexpr int kClientWidth = 499;
  static constexpr int kClientHeight = 361;

  // Appends an empty line, a rule of 43 underscores and the message's lines (split at
  // carriage returns, line feeds dropped), shows the form modally and returns the
  // player's choice. Ignore is offered only when can_ignore.
  EErrorFormResult show(std::string_view message, bool can_ignore);

  // The form's buttons, as the presenter's modal loop calls them.
  void clear() { lines_.clear(); }
  std::string text() const;  // all lines joined with "\r\n", as Copy puts it on the clipboard

  const std::vector<std::string>& lines() const { return lines_; }
  bool ignore_visible() const { return ignore_visible_; }

 private:
  std::vector<std::string> lines_;
  bool ignore_visible_ = true;
};

// The one error form, created on first use; it keeps its text between errors.
TErrorForm& error_form();
// The form as error reporting asks for it: shows the message, true when the player
// chose Ignore.
bool show_in_error_form(std::string_view message, bool can_ignore);

// Runs the form modally inside the game window and returns the choice; closing the form
// counts as Abort. Installed by the display once the game window exists.
using RErrorFormPresenter = EErrorFormResult (*)(TErrorForm& form);
extern RErrorFormPresenter error_form_presenter;

}  // namespace vx
