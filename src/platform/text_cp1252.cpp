/*
 * Maps one Windows-1252 byte to its Unicode code point, using a table only where the two differ.
 */
#include "platform/text_cp1252.h"

namespace vx {

char32_t cp1252_to_unicode(unsigned char c) {
  // 0x80..0x9F differ from Latin-1; 0 marks the five unassigned codes.
  static const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
  if (c < 0x80 || c >= 0xA0) return c;
  // For example, 0x80 gives 0x20AC, while 0x81 finds 0 and gives "?".
  return high[c - 0x80] ? high[c - 0x80] : U'?';
}

}  // namespace vx
