#pragma once

// The few C++20 library pieces the browser toolchain's standard library (libc++ of LLVM 14)
// does not have yet, given to every browser-build source ahead of its own includes. Each
// stands aside once the library announces its own.

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <version>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_to_chars)
namespace compat {

// The fewest significant digits that read back as the same value, as to_chars writes it.
template <class Number>
to_chars_result ShortestText(char* first, char* last, Number value, int mostDigits) {
  char text[64];
  for (int digits = 1;; ++digits) {
    snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    const bool exact = static_cast<Number>(strtod(text, nullptr)) == value;
    if (exact || digits >= mostDigits || value != value) break;
  }
  const size_t length = strlen(text);
  if (length > static_cast<size_t>(last - first)) return {last, errc::value_too_large};
  memcpy(first, text, length);
  return {first + length, errc()};
}

// A plain decimal number as from_chars reads one: no leading space or plus sign, and a
// hexadecimal prefix reads as the number 0 followed by other text.
template <class Number>
from_chars_result ReadNumber(const char* first, const char* last, Number& value) {
  const char* digits = first != last && *first == '-' ? first + 1 : first;
  if (digits == last || *digits == ' ' || *digits == '+' || (*digits >= '\t' && *digits <= '\r'))
    return {first, errc::invalid_argument};
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
    last = digits + 1;
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double read = strtod(text.c_str(), &end);
  const char* stop = first + (end - text.c_str());
  if (stop == first) return {first, errc::invalid_argument};
  const Number converted = static_cast<Number>(read);
  const bool beyondRange = __builtin_isinf(converted) && !__builtin_isinf(read);
  if (errno == ERANGE || beyondRange) return {stop, errc::result_out_of_range};
  value = converted;
  return {stop, errc()};
}

}  // namespace compat

inline to_chars_result to_chars(char* first, char* last, float value) {
  return compat::ShortestText(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return compat::ShortestText(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return compat::ReadNumber(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return compat::ReadNumber(first, last, value);
}
#endif

}  // namespace std
