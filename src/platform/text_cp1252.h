// The 8-bit characters of game text (Windows-1252) as Unicode code points.
#pragma once

namespace vx {

// The code point of an 8-bit character; "?" for the five codes that have none.
char32_t cp1252_to_unicode(unsigned char c);

}  // namespace vx
