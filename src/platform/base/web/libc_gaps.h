#pragma once
// Included ahead of every file of the browser build: what the browser's
// older C and C++ libraries lack and the engine uses. The desktop has them all.
#ifdef __cplusplus
#include <charconv>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
To bit_cast(const From& from) noexcept {
  To to;
  memcpy(&to, &from, sizeof to);
  return to;
}
#endif

// The shortest text that reads back as the same value, as the standard's.
template <class F>
  requires is_floating_point_v<F>
to_chars_result pompletToChars(char* first, char* last, F value) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    n = snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<F>(strtod(buf, nullptr)) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc()};
}
inline to_chars_result to_chars(char* first, char* last, float value) { return pompletToChars(first, last, value); }
inline to_chars_result to_chars(char* first, char* last, double value) { return pompletToChars(first, last, value); }

// As the standard's: no leading space or '+', no hex without asking, and
// the end of the number read.
template <class F>
  requires is_floating_point_v<F>
from_chars_result pompletFromChars(const char* first, const char* last, F& value) {
  if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
    return {first, errc::invalid_argument};
  const string text(first, last);
  if (text.find_first_of("xX") != string::npos) return {first, errc::invalid_argument};
  char* end = nullptr;
  errno = 0;
  const double d = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = static_cast<F>(d);
  return {stop, errc()};
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return pompletFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return pompletFromChars(first, last, value);
}

}  // namespace std

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
// The page has one thread, so a look before the rename is as good as the
// kernel's own refusal.
inline int renameat2(int, const char* from, int, const char* to, unsigned flags) {
  struct stat st;
  if ((flags & RENAME_NOREPLACE) && lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}
#endif
#endif
