#pragma once

namespace velquist {

// Unicode code points of the bytes 80..FF of each code page.
extern const char16_t kCodePage1252High[128];
extern const char16_t kCodePage866High[128];
extern const char16_t kCodePage1251High[128];
extern const char16_t kCodePage1250High[128];
extern const char16_t kCodePage1253High[128];

} // namespace velquist
