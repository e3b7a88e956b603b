/*
 * Converts between Key values and their text names through one table that both directions share. A
 * key's numeric value is its index in the table, so turning a key into text is a bounds-checked
 * lookup, while turning text into a key is a scan whose matching index becomes the key. The scan
 * compares without regard to case. The two directions treat the unknown key differently: KeyName
 * answers with its name, whereas KeyFromName never returns it and gives an empty optional instead.
 */
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/input.h"

namespace rw {
namespace {

// The order must follow the Key enum value for value, since inserting or dropping one entry shifts
// the names of the keys after it. Counting from 0, "A" sits at 1, "0" at 27, "Space" at 37 and
// "F1" at 53. The size comes from Key::Count, so one name too many fails to compile, but one too
// few does not: the tail is then filled with empty views.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kNames{"Unknown",
                                                                                    "A",
                                                                                    "B",
                                                                                    "C",
                                                                                    "D",
                                                                                    "E",
                                                                                    "F",
                                                                                    "G",
                                                                                    "H",
                                                                                    "I",
                                                                                    "J",
                                                                                    "K",
                                                                                    "L",
                                                                                    "M",
                                                                                    "N",
                                                                                    "O",
                                                                                    "P",
                                                                                    "Q",
                                                                                    "R",
                                                                                    "S",
                                                                                    "T",
                                                                                    "U",
                                                                                    "V",
                                                                                    "W",
                                                                                    "X",
                                                                                    "Y",
                                                                                    "Z",
                                                                                    "0",
                                                                                    "1",
                                                                                    "2",
                                                                                    "3",
                                                                                    "4",
                                                                                    "5",
                                                                                    "6",
                                                                                    "7",
                                                                                    "8",
                                                                                    "9",
                                                                                    "Space",
                                                                                    "Escape",
                                                                                    "Enter",
                                                                                    "Tab",
                                                                                    "Backspace",
                                                                                    "Delete",
                                                                                    "LeftShift",
                                                                                    "RightShift",
                                                                                    "LeftControl",
                                                                                    "RightControl",
                                                                                    "LeftAlt",
                                                                                    "RightAlt",
                                                                                    "Up",
                                                                                    "Down",
                                                                                    "Left",
                                                                                    "Right",
                                                                                    "F1",
                                                                                    "F2",
                                                                                    "F3",
                                                                                    "F4",
                                                                                    "F5",
                                                                                    "F6",
                                                                                    "F7",
                                                                                    "F8",
                                                                                    "F9",
                                                                                    "F10",
                                                                                    "F11",
                                                                                    "F12"};

// Compares character by character, digits included, and folds case through the C locale's tolower.
// Nothing is trimmed, so a name with a leading space matches no entry.
bool SameLetters(std::string_view a, std::string_view b) {
  // Passing both end iterators makes a difference in length a mismatch, so "F1" does not match
  // "F10" and neither text is read past its end.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast first.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

}  // namespace

// The view points into a string literal, so it stays valid for the whole run and the caller has
// nothing to free.
std::string_view KeyName(Key key) {
  auto index = static_cast<std::size_t>(key);
  // A value outside the table, such as Key::Count itself, yields "Unknown" instead of reading past
  // the array. A negative value would become a huge index in the unsigned cast and end up the same
  // way.
  return index < kNames.size() ? kNames[index] : kNames[0];
}

// Undoes KeyName for the keys named in the table, because those names stay distinct even when case
// is ignored. "f10" fails against "F1" on length, then matches "F10" at index 62, which is cast
// back to the key.
std::optional<Key> KeyFromName(std::string_view name) {
  // Starting at 1 skips "Unknown", so that word is reported as no key at all and a caller can tell
  // a failed lookup from a real key.
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (SameLetters(kNames[i], name)) return static_cast<Key>(i);
  }
  return std::nullopt;
}

}  // namespace rw
