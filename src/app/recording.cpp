/*
 * Writes a run's input and frame durations to a text file and later plays them back frame by
 * frame. RecordingBackend passes the events of a Drain to RecordingWriter, which folds eventless
 * frames into runs and puts other frames on a line each; Finish adds the frame count.
 * ParseRecording turns the text back into frames, and Replay queues their events on a
 * ScriptedInput once build and content match. Later lines hold only changes, so writer and parser
 * must update the last duration and the finger positions and steps in the same order.
 */
#include "app/recording.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/input/scripted_input.h"
#include "platform/scene.h"

namespace rw {
namespace {

constexpr std::string_view kFormat = "rotwalker-recording";
// ReadHeader compares the whole first line with this text, number included, so a change to the
// line format needs a new number here to keep older files from being misread.
constexpr std::string_view kMagic = "rotwalker-recording 3";
// Bounds on what a hand-edited file may ask for: no real run comes near them.
constexpr std::int64_t kMostFrames = 1'000'000'000;
constexpr float kLongestFrame = 3600;
constexpr float kLargestCoordinate = 1e6f;
constexpr std::uintmax_t kMostBytes = 256 * 1024 * 1024;

// Thrown by the reading helpers below and caught line by line in ParseRecording, which puts the
// file and line number in front; a message needs neither.
struct Fault {
  std::string message;
};

// 64-bit FNV-1a: enough to tell a changed content file, and needs nothing beside it.
struct Hash {
  std::uint64_t value = 14695981039346656037ull;
  void Add(std::string_view bytes) {
    for (unsigned char byte : bytes) value = (value ^ byte) * 1099511628211ull;
    value = (value ^ 0xff) * 1099511628211ull;  // ends the field, so "ab"+"c" != "a"+"bc"
  }
};

// Always 16 digits: to_chars drops leading zeros, so they are put back in front. 255 comes out as
// fourteen zeros and "ff".
std::string Hex(std::uint64_t value) {
  char text[17];
  auto [end, error] = std::to_chars(text, text + 16, value, 16);
  return std::string(16 - static_cast<std::size_t>(end - text), '0') + std::string(text, end);
}

// Without a precision, to_chars writes the shortest text that reads back as exactly the same
// float, so a replay gets the recorded value bit for bit. The space comes first, so callers add
// none.
void AppendFloat(std::string& line, float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  line += ' ';
  line.append(text, end);
}

// A finger's move is written as the change of each coordinate's bit pattern, less the
// change its previous move made: exact, and a drag that keeps its pace leaves small
// numbers. One letter gives both numbers' lengths, so the word needs no spaces inside.
using Finger = RecordingFinger;
using FingerPositions = std::map<int, Finger>;

// One letter for each pair of digit counts, 0 to 6 for x and 0 to 6 for y: 7 * 7 = 49 letters,
// indexed by x count * 7 + y count. "A" stands for no digits at all, "w" for six and six.
constexpr std::string_view kMoveLengths = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvw";
// A digit's value is its place in this string, so writer and reader both depend on the order.
constexpr std::string_view kMoveDigits =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_";
// Two bit patterns differ by less than 2^32, two such steps by less than 2^33, and ZigZag doubles
// that to less than 2^34, which six digits of 6 bits hold.
constexpr std::size_t kMostMoveDigits = 6;  // a change of two 32-bit steps fits in 36 bits

// Widened to 64 signed bits, so that differences of two patterns can go below zero without
// wrapping.
std::int64_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

// Folds the sign into the lowest bit, so that small changes either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Adding 1 before negating keeps even the smallest 64-bit value from
// overflowing; UnZigZag is the exact inverse.
std::uint64_t ZigZag(std::int64_t value) {
  return value >= 0 ? static_cast<std::uint64_t>(value) << 1
                    : (static_cast<std::uint64_t>(-(value + 1)) << 1) | 1;
}

std::int64_t UnZigZag(std::uint64_t value) {
  return (value & 1) ? -static_cast<std::int64_t>(value >> 1) - 1
                     : static_cast<std::int64_t>(value >> 1);
}

// Base-64 digits without leading zeros: 63 takes one, 64 takes two, and 0 takes none, so an
// unchanged value costs nothing.
std::size_t MoveDigitCount(std::uint64_t value) {
  std::size_t count = 0;
  for (; value > 0; value >>= 6) ++count;
  return count;
}

void AppendMoveDigits(std::string& line, std::uint64_t value) {
  for (std::size_t digit = MoveDigitCount(value); digit-- > 0;) {
    line += kMoveDigits[(value >> (6 * digit)) & 63];
  }
}

// A frame whose duration differs from the frame before starts with '/' and the change of
// the duration's bit pattern: a window's uneven frames cost a few letters each.
constexpr char kDurationChange = '/';

// A pattern one higher gives ZigZag 2 and the word "/2", one lower gives "/1", and no change
// leaves a bare "/".
void AppendDurationChange(std::string& line, float from, float to) {
  line += kDurationChange;
  AppendMoveDigits(line, ZigZag(Bits(to) - Bits(from)));
}

// Writes finger id, length letter, x digits and y digits as one word. Finger 0 going from x 100 to
// 101 with y still moves the x pattern by 131072; ZigZag makes that 262144, "1000" in base 64.
// Four and zero digits pick letter 4 * 7 + 0 = 28, "c", so the word is "0c1000". Going on to 102
// repeats the step, both differences are 0, and the word is just "0A".
void AppendMove(std::string& line, const InputEvent& event, FingerPositions& fingers) {
  Finger& finger = fingers[event.fingerId];
  const std::int64_t stepX = Bits(event.position.x) - Bits(finger.at.x);
  const std::int64_t stepY = Bits(event.position.y) - Bits(finger.at.y);
  const std::uint64_t x = ZigZag(stepX - finger.stepX);
  const std::uint64_t y = ZigZag(stepY - finger.stepY);
  line += std::to_string(event.fingerId);
  line += kMoveLengths[MoveDigitCount(x) * (kMostMoveDigits + 1) + MoveDigitCount(y)];
  AppendMoveDigits(line, x);
  AppendMoveDigits(line, y);
  // The entry must end up as ReadMove leaves it, or every later move of this finger decodes to a
  // wrong place.
  finger = {event.position, stepX, stepY};
}

std::string_view ButtonName(MouseButton button) {
  switch (button) {
    case MouseButton::Left:
      return "left";
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
  }
  return "left";
}

// Each event kind's code in a frame line and the numbers that follow it.
struct EventCode {
  std::string_view code;
  InputEvent::Kind kind;
};
// TouchMove has no entry: its word starts with the finger id instead of a code. No code may start
// with a digit, since ReadEvent takes such a word for a move, nor with '/', which marks a
// duration.
constexpr EventCode kEventCodes[] = {
    {"kd", InputEvent::Kind::KeyDown},       {"ku", InputEvent::Kind::KeyUp},
    {"mm", InputEvent::Kind::MouseMove},     {"md", InputEvent::Kind::MouseButtonDown},
    {"mu", InputEvent::Kind::MouseButtonUp}, {"mw", InputEvent::Kind::MouseWheel},
    {"td", InputEvent::Kind::TouchDown},     {"tu", InputEvent::Kind::TouchUp},
    {"tc", InputEvent::Kind::TouchCancel},   {"rs", InputEvent::Kind::ScreenResize},
    {"fl", InputEvent::Kind::FocusLost},
};

std::string_view CodeOf(InputEvent::Kind kind) {
  for (const EventCode& entry : kEventCodes) {
    if (entry.kind == kind) return entry.code;
  }
  return "fl";
}

// Puts a space before the event, even for the first on a line; RecordingWriter::Frame removes that
// one when no duration stands in front. `fingers` carries state from line to line, so events must
// be appended in the order they happened.
void AppendEvent(std::string& line, const InputEvent& event, FingerPositions& fingers) {
  using Kind = InputEvent::Kind;
  line += ' ';
  if (event.kind == Kind::TouchMove) {
    AppendMove(line, event, fingers);
    return;
  }
  line += CodeOf(event.kind);
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
      line += ' ';
      line += KeyName(event.key);
      break;
    case Kind::MouseMove:
      AppendFloat(line, event.position.x);
      AppendFloat(line, event.position.y);
      AppendFloat(line, event.motion.x);
      AppendFloat(line, event.motion.y);
      break;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp:
      line += ' ';
      line += ButtonName(event.button);
      AppendFloat(line, event.position.x);
      AppendFloat(line, event.position.y);
      break;
    case Kind::MouseWheel:
      AppendFloat(line, event.motion.x);
      AppendFloat(line, event.motion.y);
      break;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
      line += ' ';
      line += std::to_string(event.fingerId);
      AppendFloat(line, event.position.x);
      AppendFloat(line, event.position.y);
      // A full position restarts the finger's history with no previous steps, so the next move is
      // measured from here. ReadEvent does the same at its touch events.
      fingers[event.fingerId] = {event.position};
      break;
    case Kind::ScreenResize:
      AppendFloat(line, event.position.x);
      AppendFloat(line, event.position.y);
      break;
    case Kind::FocusLost:
      break;
  }
}

/// The words of one line, read in order; each Read names what it expected on failure.
class Words {
 public:
  explicit Words(std::string_view line) : line_(line) {}

  bool AtEnd() {
    Skip();
    return position_ >= line_.size();
  }
  // The word is never empty, so callers may look at its front(). It is a view into the line, which
  // must outlive it.
  std::string_view Next(std::string_view what) {
    Skip();
    if (position_ >= line_.size()) throw Fault{"expected " + std::string(what) + ", found the end"};
    const std::size_t start = position_;
    while (position_ < line_.size() && line_[position_] != ' ') ++position_;
    return line_.substr(start, position_ - start);
  }
  /// Everything left on the line, as one word (a scene name may hold spaces).
  std::string_view Rest() {
    Skip();
    std::string_view rest = line_.substr(std::min(position_, line_.size()));
    position_ = line_.size();
    return rest;
  }
  // The number must use up the whole word, so "1.5x" is refused, as are infinities, NaN and values
  // outside the two limits, which are themselves allowed.
  float Float(std::string_view what, float smallest, float largest) {
    const std::string_view word = Next(what);
    float value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || !std::isfinite(value) ||
        value < smallest || value > largest) {
      throw Fault{"expected " + std::string(what) + ", a number from " + Decimal(smallest) +
                  " to " + Decimal(largest) + ", not \"" + std::string(word) + "\""};
    }
    return value;
  }
  // Parsed as unsigned, so a minus sign is refused, and a number too big for 64 bits fails instead
  // of wrapping.
  std::uint64_t Whole(std::string_view what, std::uint64_t largest) {
    const std::string_view word = Next(what);
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size() || value > largest) {
      throw Fault{"expected " + std::string(what) + ", a whole number up to " +
                  std::to_string(largest) + ", not \"" + std::string(word) + "\""};
    }
    return value;
  }
  void Expect(std::string_view word) {
    const std::string_view found = Next("\"" + std::string(word) + "\"");
    if (found != word) {
      throw Fault{"expected \"" + std::string(word) + "\", not \"" + std::string(found) + "\""};
    }
  }
  void ExpectEnd() {
    // Next cannot throw its own fault here, because AtEnd has just found another word.
    if (!AtEnd()) throw Fault{"unexpected \"" + std::string(Next("")) + "\" at the end"};
  }

 private:
  static std::string Decimal(float value) {
    std::ostringstream text;
    text << value;
    return text.str();
  }
  void Skip() {
    while (position_ < line_.size() && line_[position_] == ' ') ++position_;
  }

  std::string_view line_;
  std::size_t position_ = 0;
};

Vector2 ReadPoint(Words& words) {
  const float x = words.Float("x", -kLargestCoordinate, kLargestCoordinate);
  return {x, words.Float("y", -kLargestCoordinate, kLargestCoordinate)};
}

int ReadFinger(std::string_view word) {
  int finger = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), finger);
  if (word.empty() || error != std::errc() || end != word.data() + word.size() || finger < 0) {
    throw Fault{"expected a finger id, a whole number from 0, not \"" + std::string(word) + "\""};
  }
  return finger;
}

// `digits` in base 64, most significant first; `what` names them on failure.
std::uint64_t ReadDigits(std::string_view what, std::string_view digits) {
  // Callers pass at most kMostMoveDigits digits, 36 bits, so the shift below loses none. No digits
  // give 0, matching MoveDigitCount.
  std::uint64_t value = 0;
  for (char digit : digits) {
    const std::size_t at = kMoveDigits.find(digit);
    if (at == std::string_view::npos) {
      throw Fault{"expected " + std::string(what) + ", not the letter \"" + std::string(1, digit) +
                  "\""};
    }
    value = (value << 6) | at;
  }
  return value;
}

// One coordinate of a move: `digits` in base 64 give the change from the previous move.
float ReadMoveAlong(std::string_view what, std::string_view digits, float from,
                    std::int64_t& step) {
  // The digits hold the change of the step, so adding them to the previous step gives this one,
  // which stays in `step` for the next move. With steps of 131072 so far and no digits, the finger
  // moves another 131072.
  step += UnZigZag(ReadDigits("the move along " + std::string(what), digits));
  const std::int64_t bits = Bits(from) + step;
  // The sum can leave the 32-bit range in a hand-edited file, so it is tested before the narrowing
  // cast; the 0 only fills the gap until the check below throws.
  const float result =
      bits >= 0 && bits <= UINT32_MAX ? std::bit_cast<float>(static_cast<std::uint32_t>(bits)) : 0;
  if (bits < 0 || bits > UINT32_MAX || !std::isfinite(result) ||
      std::abs(result) > kLargestCoordinate) {
    throw Fault{"expected the move along " + std::string(what) + " to stay within " +
                std::to_string(static_cast<int>(kLargestCoordinate)) + " pixels"};
  }
  return result;
}

// The duration of a frame written as its change from `from`, the frame before's.
float ReadDurationChange(std::string_view word, float from) {
  const std::string_view digits = word.substr(1);
  if (digits.size() > kMostMoveDigits) {
    throw Fault{"the duration change \"" + std::string(word) + "\" holds more than " +
                std::to_string(kMostMoveDigits) + " digits"};
  }
  // Patterns of non-negative floats rise with their values, so the integer comparison below
  // suffices: a negative duration has its top bit set and lands above the limit, as do infinity
  // and NaN.
  const std::int64_t bits = Bits(from) + UnZigZag(ReadDigits("a duration change", digits));
  if (bits < 0 || bits > Bits(kLongestFrame)) {
    throw Fault{"the duration change \"" + std::string(word) + "\" leaves the frame outside 0 to " +
                std::to_string(int(kLongestFrame)) + " seconds"};
  }
  return std::bit_cast<float>(static_cast<std::uint32_t>(bits));
}

// Undoes AppendMove. "0c1000" splits into finger 0, letter "c" and "1000"; "c" is at 28, so 28 / 7
// = 4 digits belong to x and 28 % 7 = 0 to y. The digit count must match the letter exactly, which
// also keeps it within what ReadDigits can hold.
InputEvent ReadMove(std::string_view word, FingerPositions& fingers) {
  std::size_t idLength = 0;
  while (idLength < word.size() && word[idLength] >= '0' && word[idLength] <= '9') ++idLength;
  InputEvent event{.kind = InputEvent::Kind::TouchMove,
                   .fingerId = ReadFinger(word.substr(0, idLength))};
  const std::size_t lengths =
      idLength < word.size() ? kMoveLengths.find(word[idLength]) : std::string_view::npos;
  if (lengths == std::string_view::npos) {
    throw Fault{"expected a move's length letter after the finger id in \"" + std::string(word) +
                "\""};
  }
  const std::size_t xDigits = lengths / (kMostMoveDigits + 1);
  const std::size_t yDigits = lengths % (kMostMoveDigits + 1);
  const std::string_view digits = word.substr(idLength + 1);
  if (digits.size() != xDigits + yDigits) {
    throw Fault{"the move \"" + std::string(word) + "\" holds " + std::to_string(digits.size()) +
                " digits, its letter asks for " + std::to_string(xDigits + yDigits)};
  }
  // A finger without an earlier touch gets a default entry, just as in AppendMove, so both sides
  // start counting from the same place.
  Finger& finger = fingers[event.fingerId];
  event.position.x = ReadMoveAlong("x", digits.substr(0, xDigits), finger.at.x, finger.stepX);
  event.position.y = ReadMoveAlong("y", digits.substr(xDigits), finger.at.y, finger.stepY);
  finger.at = event.position;
  return event;
}

InputEvent ReadEvent(Words& words, FingerPositions& fingers) {
  using Kind = InputEvent::Kind;
  const std::string_view code = words.Next("an event");
  // Moves are told apart by their first character alone, before the code table is searched.
  if (code.front() >= '0' && code.front() <= '9') return ReadMove(code, fingers);
  const EventCode* entry = std::find_if(std::begin(kEventCodes), std::end(kEventCodes),
                                        [&](const EventCode& e) { return e.code == code; });
  if (entry == std::end(kEventCodes)) {
    throw Fault{"unknown event \"" + std::string(code) + "\""};
  }
  InputEvent event{.kind = entry->kind};
  switch (event.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp: {
      const std::string_view name = words.Next("a key name");
      const std::optional<Key> key = KeyFromName(name);
      if (!key || *key == Key::Unknown) throw Fault{"unknown key \"" + std::string(name) + "\""};
      event.key = *key;
      break;
    }
    case Kind::MouseMove:
      event.position = ReadPoint(words);
      event.motion = ReadPoint(words);
      break;
    case Kind::MouseButtonDown:
    case Kind::MouseButtonUp: {
      const std::string_view name = words.Next("a mouse button");
      if (name == "left") {
        event.button = MouseButton::Left;
      } else if (name == "right") {
        event.button = MouseButton::Right;
      } else if (name == "middle") {
        event.button = MouseButton::Middle;
      } else {
        throw Fault{"unknown mouse button \"" + std::string(name) + "\""};
      }
      event.position = ReadPoint(words);
      break;
    }
    case Kind::MouseWheel:
      event.motion = ReadPoint(words);
      break;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
    case Kind::TouchCancel:
      event.fingerId = ReadFinger(words.Next("a finger id"));
      event.position = ReadPoint(words);
      fingers[event.fingerId] = {event.position};
      break;
    case Kind::ScreenResize:
      event.position = {words.Float("a width", 1, kLargestCoordinate),
                        words.Float("a height", 1, kLargestCoordinate)};
      break;
    case Kind::FocusLost:
      break;
  }
  return event;
}

// Reads header line `index`, counted from 0, in the fixed order RecordingWriter::WriteHeader
// writes them. A line added or moved there needs the same change here and in kHeaderLines.
void ReadHeader(std::size_t index, Words& words, RecordingHeader& header) {
  switch (index) {
    case 0: {
      const std::string_view magic = words.Rest();
      // Tells a recording of another version from a file that is no recording at all, so that each
      // gets its own message.
      if (magic.starts_with(kFormat) && magic != kMagic) {
        throw Fault{"\"" + std::string(magic) +
                    "\" is another version of the format; this build reads \"" +
                    std::string(kMagic) + "\""};
      }
      if (magic != kMagic) throw Fault{"not a recording: expected \"" + std::string(kMagic) + "\""};
      return;
    }
    case 1:
      words.Expect("build");
      header.build = words.Next("the build version");
      break;
    case 2:
      words.Expect("content");
      header.content = words.Next("the content version");
      break;
    case 3:
      words.Expect("seed");
      header.seed = words.Whole("the seed", UINT64_MAX);
      break;
    case 4:
      words.Expect("scene");
      // The rest of the line, not one word: the name may hold spaces, or be empty when the run
      // started without a scene.
      header.scene = words.Rest();
      return;
    case 5: {
      words.Expect("player");
      const std::string_view player = words.Next("\"autoplay\" or \"input\"");
      if (player != "autoplay" && player != "input") {
        throw Fault{"expected \"autoplay\" or \"input\", not \"" + std::string(player) + "\""};
      }
      header.autoplay = player == "autoplay";
      break;
    }
    case 6: {
      words.Expect("device");
      const std::string_view device = words.Next("\"touch\" or \"keyboardAndMouse\"");
      if (device != "touch" && device != "keyboardAndMouse") {
        throw Fault{"expected \"touch\" or \"keyboardAndMouse\", not \"" + std::string(device) +
                    "\""};
      }
      header.touchScreen = device == "touch";
      break;
    }
    case 7:
      words.Expect("screen");
      header.screenSize = {words.Float("a width", 1, kLargestCoordinate),
                           words.Float("a height", 1, kLargestCoordinate)};
      break;
  }
  words.ExpectEnd();
}

constexpr std::size_t kHeaderLines = 8;

}  // namespace

// Reads the GNU build ID, which the linker stores as a note in the program, from the program's own
// memory and returns it in hex. Gives "unknown" when the program has none; Replay::Open then
// refuses to play at all.
std::string BuildVersion() {
  std::string version;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& found = *static_cast<std::string*>(data);
        for (int i = 0; i < info->dlpi_phnum && found.empty(); ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_NOTE) continue;
          const char* at = reinterpret_cast<const char*>(info->dlpi_addr + header.p_vaddr);
          const char* end = at + header.p_memsz;
          // Walks the notes one after another while a whole note header still fits in the segment.
          // The header is copied out, so its alignment in memory does not matter.
          while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const char* name = at + sizeof note;
            // Name and descriptor are each padded to a multiple of 4 bytes, so the sizes are
            // rounded up to find what follows: 4 stays 4, 5 becomes 8.
            const char* desc = name + ((note.n_namesz + 3) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
                std::memcmp(name, "GNU", 4) == 0 && desc + note.n_descsz <= end) {
              static constexpr char kDigits[] = "0123456789abcdef";
              for (std::size_t b = 0; b < note.n_descsz; ++b) {
                const auto byte = static_cast<unsigned char>(desc[b]);
                found += kDigits[byte >> 4];
                found += kDigits[byte & 15];
              }
              // Leaves only the walk through this segment; the outer loop then stops because
              // `found` is no longer empty.
              break;
            }
            at = desc + ((note.n_descsz + 3) & ~3u);
          }
        }
        return 1;  // the program itself comes first; the libraries are not its build
      },
      &version);
  return version.empty() ? "unknown" : version;
}

// Hashes the path and then the bytes of each regular file below `directory`, so a renamed, added,
// removed or edited file changes the result. Any difference makes Replay::Open refuse a recording.
std::string ContentVersion(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(directory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  // The directory walk comes in no fixed order, and the hash depends on order; without sorting,
  // the same content could give different versions.
  std::sort(files.begin(), files.end());
  Hash hash;
  for (const std::filesystem::path& file : files) {
    // Relative to the directory and with '/' separators, so the same content gives the same
    // version wherever it is kept.
    hash.Add(std::filesystem::relative(file, directory, error).generic_string());
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    hash.Add(bytes.str());
  }
  return Hex(hash.value);
}

// Creates or empties the file at once, so a bad path shows up before the run starts, but leaves
// the header unwritten: whether there is a touch screen is learned with the first Frame. On
// failure returns null and sets `error`.
std::unique_ptr<RecordingWriter> RecordingWriter::Open(const std::filesystem::path& file,
                                                       RecordingHeader header, std::string& error) {
  std::unique_ptr<RecordingWriter> writer(new RecordingWriter());
  writer->file_.open(file, std::ios::binary | std::ios::trunc);
  if (!writer->file_) {
    error = file.string() + ": cannot be written";
    return nullptr;
  }
  writer->path_ = file;
  writer->header_ = std::move(header);
  return writer;
}

// Must come before any frame line and only once. The lines and their order are what ReadHeader
// expects; "screen" has no space after it because AppendFloat brings one.
void RecordingWriter::WriteHeader(bool touchScreen) {
  headerWritten_ = true;
  header_.touchScreen = touchScreen;
  file_ << kMagic << "\nbuild " << header_.build << "\ncontent " << header_.content << "\nseed "
        << header_.seed << "\nscene " << header_.scene << "\nplayer "
        << (header_.autoplay ? "autoplay" : "input") << "\ndevice "
        << (touchScreen ? "touch" : "keyboardAndMouse") << "\nscreen";
  line_.clear();
  AppendFloat(line_, header_.screenSize.x);
  AppendFloat(line_, header_.screenSize.y);
  file_ << line_ << "\n";
}

// Records one frame. Frames without events are only counted, and reach the file when their
// duration changes, an event arrives or Finish is called, so the file lags behind the run.
void RecordingWriter::Frame(const Time& time, std::span<const InputEvent> events,
                            bool touchScreen) {
  if (!headerWritten_) WriteHeader(touchScreen);
  ++frames_;
  const float seconds = time.unscaledDeltaTime;
  // The bot is the only hand at the controls of an autoplay run, and plays again on replay.
  if (header_.autoplay) events = {};
  if (events.empty()) {
    // A run of quiet frames shares one duration, so a different one ends the run. Three frames of
    // 0.5 and one of 0.25 become "quiet 3 0.5" and a line of their own for the last.
    if (quietFrames_ > 0 && seconds != quietSeconds_) FlushQuietFrames();
    quietSeconds_ = seconds;
    ++quietFrames_;
    return;
  }
  // Has to come first: the quiet frames happened earlier, and flushing them sets lastSeconds_,
  // which the comparison below needs.
  FlushQuietFrames();
  // A frame as long as the line before starts with its first event.
  line_.clear();
  // Before the first line lastSeconds_ is empty and differs from every number, so the first frame
  // always states its duration.
  if (lastSeconds_ != seconds) AppendDuration(seconds);
  for (const InputEvent& event : events) AppendEvent(line_, event, fingers_);
  if (line_.front() == ' ') line_.erase(0, 1);
  line_ += '\n';
  file_ << line_;
}

// The first duration is written out in full because there is nothing to measure a change from;
// later ones are changes. lastSeconds_ follows what the parser will hold at the same line.
void RecordingWriter::AppendDuration(float seconds) {
  if (lastSeconds_) {
    AppendDurationChange(line_, *lastSeconds_, seconds);
  } else {
    line_ += "frame";
    AppendFloat(line_, seconds);
  }
  lastSeconds_ = seconds;
}

void RecordingWriter::FlushQuietFrames() {
  if (quietFrames_ == 0) return;
  line_.clear();
  if (quietFrames_ == 1) {
    // A single quiet frame states its duration even when it equals the last, since the line would
    // otherwise be empty and the parser refuses that. It is then a bare "/", which reads back as a
    // change of 0.
    AppendDuration(quietSeconds_);
  } else {
    line_ = "quiet " + std::to_string(quietFrames_);
    AppendFloat(line_, quietSeconds_);
    lastSeconds_ = quietSeconds_;
  }
  line_ += '\n';
  file_ << line_;
  quietFrames_ = 0;
}

// Call once, after the last Frame: it writes the pending quiet frames and the end line, without
// which ParseRecording rejects the file.
bool RecordingWriter::Finish(std::string& error) {
  // A run that ended before its first frame still gets a full header, with the device its header
  // was opened with.
  if (!headerWritten_) WriteHeader(header_.touchScreen);
  FlushQuietFrames();
  file_ << "end " << frames_ << "\n";
  file_.close();
  // A stream stays failed after a failed write, and close() reports a failed last flush, so this
  // one check covers every write since Open.
  if (!file_) {
    error = path_.string() + ": writing the recording failed";
    return false;
  }
  return true;
}

RecordingBackend::RecordingBackend(std::unique_ptr<InputBackend> inner, const Time& time,
                                   RecordingWriter& writer)
    : inner_(std::move(inner)), time_(time), writer_(writer) {}

// Each call records exactly one frame, also when no events came, so it must run once per frame and
// after `time_` holds that frame's duration.
void RecordingBackend::Drain(double realTime, std::vector<InputEvent>& out) {
  // `out` may already hold events from elsewhere; only those the inner backend adds from here on
  // are recorded.
  const std::size_t first = out.size();
  inner_->Drain(realTime, out);
  writer_.Frame(time_, std::span<const InputEvent>(out).subspan(first), inner_->HasTouchScreen());
}

void RecordingBackend::ApplyCursor(CursorLockMode lockMode, bool visible) {
  inner_->ApplyCursor(lockMode, visible);
}

bool RecordingBackend::HasTouchScreen() const {
  return inner_->HasTouchScreen();
}

std::variant<Recording, std::string> ParseRecording(const std::string& text,
                                                    const std::string& label) {
  Recording recording;
  std::int64_t frames = 0;
  bool ended = false;
  std::optional<float> lastSeconds;
  FingerPositions fingers;
  std::size_t index = 0;
  std::size_t start = 0;
  for (; start < text.size(); ++index) {
    std::size_t stop = text.find('\n', start);
    if (stop == std::string::npos) stop = text.size();
    const std::string_view line(text.data() + start, stop - start);
    start = stop + 1;
    Words words(line);
    try {
      // Even a blank line counts as following; the newline that closes the end line itself starts
      // no new one.
      if (ended) throw Fault{"nothing may follow the end line"};
      if (index < kHeaderLines) {
        ReadHeader(index, words, recording.header);
        continue;
      }
      const std::string_view what = words.Next("\"frame\", \"quiet\", \"end\" or an event");
      RecordedFrame frame;
      if (what == "frame" || what.front() == kDurationChange) {
        if (what == "frame") {
          frame.seconds = words.Float("the frame's seconds", 0, kLongestFrame);
        } else if (!lastSeconds) {
          throw Fault{"the first frame gives its seconds with \"frame\" or \"quiet\""};
        } else {
          frame.seconds = ReadDurationChange(what, *lastSeconds);
        }
        lastSeconds = frame.seconds;
        while (!words.AtEnd()) frame.events.push_back(ReadEvent(words, fingers));
      } else if (what == "quiet") {
        frame.repeat = static_cast<std::int64_t>(words.Whole("a number of frames", kMostFrames));
        if (frame.repeat < 1) throw Fault{"a run of quiet frames holds at least one"};
        frame.seconds = words.Float("the frames' seconds", 0, kLongestFrame);
        lastSeconds = frame.seconds;
        words.ExpectEnd();
      } else if (what == "end") {
        const auto counted = static_cast<std::int64_t>(words.Whole("the frame count", kMostFrames));
        words.ExpectEnd();
        if (counted != frames) {
          throw Fault{"the end line counts " + std::to_string(counted) +
                      " frames, the lines above " + std::to_string(frames)};
        }
        ended = true;
        continue;
      } else {
        if (!lastSeconds) {
          throw Fault{"expected \"frame\" or \"quiet\" before the first frame's events, not \"" +
                      std::string(what) + "\""};
        }
        // A frame as long as the one before: the line holds only its events.
        frame.seconds = *lastSeconds;
        // A fresh reader from the start of the line, because `what` has already taken the first
        // event's word out of `words`.
        Words events(line);
        while (!events.AtEnd()) frame.events.push_back(ReadEvent(events, fingers));
      }
      if (recording.header.autoplay && !frame.events.empty()) {
        throw Fault{"a recording of the bot holds no input: it plays its touches again"};
      }
      frames += frame.repeat;
      // Tested after every line, so the sum never exceeds twice kMostFrames and cannot overflow.
      if (frames > kMostFrames) {
        throw Fault{"more than " + std::to_string(kMostFrames) + " frames"};
      }
      recording.frames.push_back(std::move(frame));
    } catch (const Fault& fault) {
      return label + ":" + std::to_string(index + 1) + ": " + fault.message;
    }
  }
  if (!ended) {
    // `index` counts the lines read, so the number names the line where the end was expected.
    return label + ":" + std::to_string(index + 1) +
           ": the recording stops before its end line (cut short?)";
  }
  return recording;
}

std::variant<Recording, std::string> ReadRecording(const std::filesystem::path& file) {
  const std::string name = file.string();
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return name + ": not a readable file";
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return name + ": cannot be read";
  // Checked before reading, because the whole file is held in memory as text.
  if (size > kMostBytes) return name + ": larger than " + std::to_string(kMostBytes) + " bytes";
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) return name + ": cannot be read";
  return ParseRecording(text.str(), name);
}

// Reads the file, then checks build and content, the cheaper check first since the content version
// reads every content file. Returns null with `error` set on the first thing that does not fit.
std::unique_ptr<Replay> Replay::Open(const Options& options, std::string& error) {
  auto read = ReadRecording(options.replayFile);
  if (auto* message = std::get_if<std::string>(&read)) {
    error = *message;
    return nullptr;
  }
  Recording& recording = std::get<Recording>(read);
  const std::string name = options.replayFile.string();
  const std::string build = BuildVersion();
  // Two builds that are both "unknown" would compare equal without being the same, so that value
  // is refused outright.
  if (recording.header.build != build || build == "unknown") {
    error = name + ": recorded by build " + recording.header.build + ", but this is build " +
            build + "; a recording replays only on the build that made it";
    return nullptr;
  }
  const std::string content = ContentVersion(options.contentDirectory);
  if (recording.header.content != content) {
    error = name + ": recorded on content " + recording.header.content + ", but " +
            options.contentDirectory.string() + " holds content " + content +
            "; a recording replays only on the content it was made on";
    return nullptr;
  }
  return std::unique_ptr<Replay>(new Replay(std::move(recording)));
}

// Takes over what decided the recorded run: seed, scene and who played. The input script is
// cleared because the recorded events take its place; everything else stays as this command line
// gave it.
Options Replay::RecordedOptions(Options options) const {
  options.seed = recording_.header.seed;
  options.scene = recording_.header.scene;
  options.autoplay = recording_.header.autoplay;
  options.inputScript.clear();
  return options;
}

bool Replay::Rescaled() const {
  return playedScreen_ && *playedScreen_ != recording_.header.screenSize;
}

// Queues one frame's events and gives its duration; returns false after the last frame and then
// leaves `seconds` alone. Positions are rescaled only when playedScreen_ is set: recorded at
// 1280x720 and played at 1920x1080, (640, 360) becomes (960, 540).
bool Replay::NextFrame(ScriptedInput& input, float& seconds) {
  if (next_ >= recording_.frames.size()) return false;
  const RecordedFrame& frame = recording_.frames[next_];
  seconds = frame.seconds;
  for (InputEvent event : frame.events) {
    if (playedScreen_) {
      if (event.kind == InputEvent::Kind::ScreenResize) {
        // A recorded resize changes the scale for the events after it and is not passed on, since
        // the played screen keeps its own size.
        if (event.position.x > 0 && event.position.y > 0) recordedScreen_ = event.position;
        continue;
      }
      // Motion stays as recorded: the look turns by pixels moved, whatever the screen.
      event.position *= *playedScreen_ / recordedScreen_;
    }
    input.QueueAsRead(event);
  }
  // A line of quiet frames is handed out `repeat` times before moving on: with 3, the third call
  // brings repeated_ to 3 and steps to the next line.
  if (++repeated_ >= frame.repeat) {
    ++next_;
    repeated_ = 0;
  }
  return true;
}

}  // namespace rw
