/*
 * Collects error messages in one form shared by the whole run, echoes them to stderr and asks the
 * installed presenter for the player's choice. The text is appended and echoed before the
 * presenter is looked at, so a message is kept even when nothing can show it.
 */
#include "windows/error_form.h"

#include <cstdio>

namespace vx {

RErrorFormPresenter error_form_presenter = nullptr;

TErrorForm& error_form() {
  static TErrorForm form;
  return form;
}

EErrorFormResult TErrorForm::show(std::string_view message, bool can_ignore) {
  lines_.emplace_back();
  lines_.emplace_back(43, '_');
  std::string line;
  for (char c : message) {
    if (c == '\r') {
      lines_.push_back(std::move(line));
      // A moved-from string has unspecified content, so it is emptied before the next line is
      // built in it.
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  lines_.push_back(std::move(line));
  ignore_visible_ = can_ignore;

  // Every message the runner shows is also written to stderr, so runs without a person
  // still see it.
  std::string shown;
  for (char c : message)
    if (c != '\n') shown += c == '\r' ? '\n' : c;
  std::fprintf(stderr, "%s\n", shown.c_str());
  std::fflush(stderr);

  if (!error_form_presenter) return EErrorFormResult::Abort;  // the default button
  EErrorFormResult result = error_form_presenter(*this);
  // Ignore counts only when it was offered; otherwise the answer becomes Abort.
  return result == EErrorFormResult::Ignore && can_ignore ? EErrorFormResult::Ignore : EErrorFormResult::Abort;
}

std::string TErrorForm::text() const {
  std::string all;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) all += "\r\n";
    all += lines_[i];
  }
  return all;
}

bool show_in_error_form(std::string_view message, bool can_ignore) {
  return error_form().show(message, can_ignore) == EErrorFormResult::Ignore;
}

}  // namespace vx
