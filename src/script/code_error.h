// The first error of a compilation or of a run of code, with its line and
// position, for the caller to report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx {

class CCode;

// Set by code_error; cleared at the start of every compilation and run.
extern bool error_pending;
// The composed text of the pending error.
extern std::string error_text;

// Records an error of code at a 1-based position of its text; only the first
// error counts while error_pending is set.
void code_error(const CCode& code, std::int32_t position, std::string_view message);

}  // namespace vx
