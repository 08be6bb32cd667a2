/*
 * Connects the error form's view to the shared modal loop. The adapter passes input and painting
 * straight to a view that lives for one showing, while the text stays in the form it refers to.
 */
#include "windows/error_form_window.h"

#include "windows/error_form_view.h"
#include "windows/form_modal.h"

namespace vx {

namespace {

class CErrorFormModal final : public IModalForm {
 public:
  explicit CErrorFormModal(TErrorForm& form) : view_(form) {}
  TBitmap32 paint() const override { return view_.paint(); }
  void key_down(int key) override { view_.key_down(key); }
  void key_up(int key) override { view_.key_up(key); }
  void mouse_down(int button, int x, int y) override { view_.mouse_down(button, x, y); }
  void mouse_up(int button, int x, int y) override { view_.mouse_up(button, x, y); }
  void wheel(bool up) override { view_.wheel(up); }
  void close_request() override { view_.close_request(); }
  bool closed() const override { return view_.closed(); }
  // Goes through the same press as a click on Abort, which closes the form and so ends the loop.
  void take_default() override { view_.press(EErrorFormButton::Abort); }
  EErrorFormResult result() const { return view_.result(); }

 private:
  CErrorFormView view_;
};

}  // namespace

EErrorFormResult present_error_form(TErrorForm& form) {
  CErrorFormModal modal(form);
  // False means the form was not run, so there is no choice to read.
  if (!run_modal_form(modal)) return EErrorFormResult::Abort;
  return modal.result();
}

}  // namespace vx
