// The system clipboard's text, in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace vx {

bool clipboard_has_text();
std::string clipboard_get_text();  // empty when there is none
void clipboard_set_text(std::string_view text);

}  // namespace vx
