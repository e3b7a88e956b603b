/*
 * Splits the work into a cheap part that runs during the program and a costly part at the end.
 * Enable comes first, then Record stores raw return addresses for each allocation, and EndFrame
 * closes each frame, either folding its stacks into the tally and the log or dropping them. Print
 * turns addresses into names only once, per distinct stack, and follows the log's slot numbers
 * back to call sites to learn which sites shared a frame.
 */
#pragma once

// Where counted heap allocations come from. Each allocation of a frame leaves a short
// backtrace in a fixed buffer (taking one allocates nothing through operator new); a frame
// that counts adds its backtraces to a fixed tally of distinct call stacks. At the end the
// stacks are named (the program's own functions from its symbol table, libraries' through
// their exported symbols) and summed by call site: the innermost function outside the
// standard library. A frame without a name shows as its module and offset.

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace rw::bench {

// The three arrays are members: with 64-bit pointers they take 0.5 MiB, 4 MiB and 2 MiB, so an
// object belongs in static storage, not on a thread's stack.
class AllocationSites {
 public:
  // Includes operator new's own frame. Stacks are cut at the outer end, so two that differ only
  // beyond 14 frames count as one.
  static constexpr int kDepth = 14;

  /// Takes backtrace()'s first-use set-up (it loads the unwinder) out of counted frames.
  void Enable() noexcept {
    void* frames[2];
    backtrace(frames, 2);
    // Set after the warm-up call, so that allocations made while the unwinder loads are not
    // recorded.
    enabled_ = true;
  }
  bool enabled() const { return enabled_; }

  /// From operator new.
  void Record() noexcept {
    // recording_ stops recursion: should backtrace() reach operator new, the nested call returns
    // here.
    if (!enabled_ || recording_) return;
    // Allocations beyond the buffer are only counted: 5000 in one frame leave 904 in overflow_.
    if (pending_ == kFrameCapacity) {
      ++overflow_;
      return;
    }
    recording_ = true;
    Stack& stack = frame_[pending_++];
    stack.depth = backtrace(stack.frames, kDepth);
    recording_ = false;
  }

  // Needed after uncounted frames too, since it empties the buffer; otherwise their stacks would
  // be charged to the next counted frame.
  void EndFrame(bool counted) noexcept {
    if (counted) {
      for (std::size_t i = 0; i < pending_; ++i) {
        const std::size_t slot = Tally(frame_[i]);
        // Tally has already added this one to unplaced_, and without a slot it cannot be logged.
        if (slot == kTallyCapacity) continue;
        // A full log loses only the per-frame figures; the tally already holds the allocation.
        if (logged_ == kLogCapacity) {
          logFull_ = true;
          continue;
        }
        // Entries of one frame are adjacent and frame numbers rise, which Print's grouping relies
        // on.
        log_[logged_++] = {countedFrames_, static_cast<std::uint32_t>(slot)};
      }
      unplaced_ += overflow_;
      ++countedFrames_;
    }
    pending_ = 0;
    overflow_ = 0;
  }

  /// The `top` sites that allocate most, each with the callers of its commonest stack, the
  /// frames it allocates in and the frames in which nothing else does.
  void Print(std::ostream& out, std::size_t top, std::int64_t frames) const {
    struct Site {
      std::size_t count = 0;
      std::size_t frames = 0;
      std::size_t alone = 0;
      // The count of the site's largest single stack so far; that stack supplies via and callers.
      std::size_t heaviest = 0;
      std::string via;
      std::vector<std::string> callers;
    };
    // A map keeps its elements in place as others are inserted, so the pointers in siteOfSlot stay
    // valid.
    std::map<std::string, Site> sites;
    std::vector<Site*> siteOfSlot(kTallyCapacity, nullptr);
    // Starts from the allocations without a stack, so the shares are of everything counted and may
    // add up to less than 100%.
    std::size_t total = unplaced_;
    for (std::size_t slot = 0; slot < kTallyCapacity; ++slot) {
      const Stack& stack = tally_[slot];
      if (stack.count == 0) continue;
      total += stack.count;
      std::vector<std::string> names;
      for (int i = 0; i < stack.depth; ++i) names.push_back(Name(stack.frames[i]));
      // Frame 0 is operator new itself.
      std::size_t at = 1;
      while (at < names.size() && IsLibrary(names[at])) ++at;
      // A stack made of library frames alone is charged to operator new's direct caller.
      if (at == names.size()) at = 1;
      Site& site = sites[names[at]];
      siteOfSlot[slot] = &site;
      site.count += stack.count;
      if (stack.count <= site.heaviest) continue;
      site.heaviest = stack.count;
      site.via = at > 1 ? names[at - 1] : "operator new";
      // Up to five frames outward from the site: with at = 2 and 14 names, those at 3 to 7.
      site.callers.assign(
          names.begin() + static_cast<std::ptrdiff_t>(at) + 1,
          names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), at + 1 + kCallers)));
    }
    std::vector<Site*> inFrame;
    for (std::size_t i = 0; i < logged_;) {
      inFrame.clear();
      const std::uint32_t frame = log_[i].frame;
      for (; i < logged_ && log_[i].frame == frame; ++i) {
        Site* site = siteOfSlot[log_[i].slot];
        // Different stacks can lead to one site, which must count only once per frame.
        if (std::find(inFrame.begin(), inFrame.end(), site) == inFrame.end()) {
          inFrame.push_back(site);
        }
      }
      for (Site* site : inFrame) ++site->frames;
      if (inFrame.size() == 1) ++inFrame.front()->alone;
    }
    // Copies the sites, so it has to follow the loop that fills in frames and alone.
    std::vector<std::pair<std::string, Site>> ordered(sites.begin(), sites.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
    const double perFrame = frames > 0 ? 1.0 / static_cast<double>(frames) : 0;
    char line[64];
    out << "\nallocations in counted frames by call site (" << total << " in " << frames
        << " frames";
    if (unplaced_) out << ", " << unplaced_ << " beyond the recorder's room";
    if (logFull_) out << "; frames counted only up to the recorder's room";
    out << "):\n   count  share  per frame  frames  alone  site\n";
    // The columns before the name take 43 characters, so these lines start three further in than
    // the name.
    const std::string indent(46, ' ');
    for (std::size_t i = 0; i < std::min(top, ordered.size()); ++i) {
      const auto& [name, site] = ordered[i];
      std::snprintf(line, sizeof line, "%8zu %5.1f%% %10.4f %7zu %6zu  ", site.count,
                    100.0 * static_cast<double>(site.count) / static_cast<double>(total),
                    static_cast<double>(site.count) * perFrame, site.frames, site.alone);
      out << line << name << "\n" << indent << "via " << Clipped(site.via) << "\n";
      for (const std::string& caller : site.callers) {
        out << indent << "<- " << Clipped(caller) << "\n";
      }
    }
  }

 private:
  struct Stack {
    void* frames[kDepth];
    int depth = 0;
    // Zero marks an empty tally slot. Stacks in frame_ leave it at zero; Tally sets it on its own
    // copy.
    std::size_t count = 0;
  };
  static constexpr std::size_t kFrameCapacity = 4096;
  static constexpr std::size_t kTallyCapacity = std::size_t{1} << 15;
  static constexpr std::size_t kLogCapacity = std::size_t{1} << 18;
  static constexpr std::size_t kCallers = 5;
  /// One counted allocation: its frame and its stack's slot in the tally.
  struct Logged {
    std::uint32_t frame;
    std::uint32_t slot;
  };

  static std::size_t Hash(const Stack& stack) {
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < stack.depth; ++i) {
      hash = (hash ^ reinterpret_cast<std::uintptr_t>(stack.frames[i])) * 1099511628211ull;
    }
    // Multiplication carries differences only upwards, while the slot comes from the low 15 bits,
    // so high bits are folded down.
    return static_cast<std::size_t>(hash ^ (hash >> 29));
  }

  /// The stack's slot, or kTallyCapacity when the tally is full.
  std::size_t Tally(const Stack& stack) noexcept {
    // Linear probing, wrapping from slot 32767 to 0. Entries are never removed, so reaching an
    // empty slot proves the stack is new.
    for (std::size_t probe = 0, at = Hash(stack); probe < kTallyCapacity; ++probe, ++at) {
      Stack& slot = tally_[at % kTallyCapacity];
      if (slot.count == 0) {
        slot = stack;
        slot.count = 1;
        return at % kTallyCapacity;
      }
      // Only the first depth addresses are compared; those after them were not written by this
      // backtrace.
      if (slot.depth == stack.depth &&
          std::memcmp(slot.frames, stack.frames, sizeof(void*) * std::size_t(stack.depth)) == 0) {
        ++slot.count;
        return at % kTallyCapacity;
      }
    }
    ++unplaced_;
    return kTallyCapacity;
  }

  /// The function without its return type and parameters, templates' arguments below the
  /// first level elided.
  static std::string Shorten(std::string_view name) {
    constexpr std::string_view kAnonymous = "(anonymous namespace)";
    std::string out;
    int depth = 0;
    // Traced: "void rw::Pool<std::vector<int>>::Add(int)" loses "void" at the space, drops "int"
    // at depth 2 and stops at the parenthesis, giving "rw::Pool<std::vector<>>::Add".
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      // Taken whole, because its parenthesis would end the name and its space would pass for the
      // end of a return type.
      if (name.substr(i).starts_with(kAnonymous)) {
        if (depth <= 1) out += kAnonymous;
        i += kAnonymous.size() - 1;
        continue;
      }
      if (c == '(' && depth == 0) break;
      if (c == '<') ++depth;
      if (c == '>') --depth;
      // The space in "operator new" must not clear the name, hence the search for "operator".
      if (c == ' ' && depth == 0 && !out.empty() && out.back() != ',' &&
          out.find("operator") == std::string::npos) {
        out.clear();  // what came before was the return type
        continue;
      }
      if (depth <= 1 || (depth == 2 && c == '<') || (depth == 1 && c == '>')) out += c;
    }
    return out;
  }

  /// The functions of one module's full symbol table, local ones included; empty when the
  /// file has none (stripped) or cannot be read.
  class SymbolTable {
   public:
    explicit SymbolTable(const char* path) {
      const int file = open(path, O_RDONLY);
      if (file < 0) return;
      struct stat status {};
      // Read uses the header without a null check, so a file too short to hold one is not mapped.
      if (fstat(file, &status) == 0 && std::size_t(status.st_size) > sizeof(Elf64_Ehdr)) {
        size_ = std::size_t(status.st_size);
        void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file, 0);
        if (mapped != MAP_FAILED) image_ = static_cast<const char*>(mapped);
      }
      // The mapping stays valid after the descriptor is closed.
      close(file);
      if (image_) Read();
    }
    ~SymbolTable() {
      if (image_) munmap(const_cast<char*>(image_), size_);
    }
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    /// The mangled name of the function holding `offset` from the module's base, or null.
    const char* Find(std::size_t offset) const {
      // Finds the first function starting after the offset; the one before it is the only
      // candidate. With a function at 0x100 of size 0x20, 0x110 is inside and 0x130 gives null.
      auto after = std::upper_bound(
          functions_.begin(), functions_.end(), offset,
          [](std::size_t at, const Function& function) { return at < function.start; });
      if (after == functions_.begin()) return nullptr;
      const Function& function = *(after - 1);
      // A symbol of size 0 still matches its exact start.
      return offset < function.start + std::max<std::size_t>(function.size, 1) ? function.name
                                                                               : nullptr;
    }

   private:
    struct Function {
      std::size_t start;
      std::size_t size;
      const char* name;
    };

    template <class T>
    const T* At(std::size_t offset, std::size_t count = 1) const {
      return offset + sizeof(T) * count <= size_ ? reinterpret_cast<const T*>(image_ + offset)
                                                 : nullptr;
    }

    void Read() {
      const auto* header = At<Elf64_Ehdr>(0);
      if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 ||
          header->e_ident[EI_CLASS] != ELFCLASS64) {
        return;
      }
      const auto* sections = At<Elf64_Shdr>(header->e_shoff, header->e_shnum);
      if (!sections) return;
      for (std::size_t i = 0; i < header->e_shnum; ++i) {
        const Elf64_Shdr& table = sections[i];
        // sh_link is the index of the string table that holds this table's names.
        if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum) continue;
        const Elf64_Shdr& names = sections[table.sh_link];
        const std::size_t count = table.sh_size / sizeof(Elf64_Sym);
        const auto* symbols = At<Elf64_Sym>(table.sh_offset, count);
        if (!symbols || names.sh_offset + names.sh_size > size_) continue;
        for (std::size_t k = 0; k < count; ++k) {
          const Elf64_Sym& symbol = symbols[k];
          // A value of 0 is an undefined symbol, whose code lives in another module.
          if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0 ||
              symbol.st_name >= names.sh_size) {
            continue;
          }
          // Find compares these values with offsets from the load base, which agree when the
          // module is linked at address 0, as position-independent ones are.
          functions_.push_back({std::size_t(symbol.st_value), std::size_t(symbol.st_size),
                                image_ + names.sh_offset + symbol.st_name});
        }
      }
      std::sort(functions_.begin(), functions_.end(),
                [](const Function& a, const Function& b) { return a.start < b.start; });
    }

    const char* image_ = nullptr;
    std::size_t size_ = 0;
    // Sorted by start for Find. The names point into image_, so they last only as long as the
    // mapping.
    std::vector<Function> functions_;
  };

  static std::string Demangled(const char* mangled) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A name that does not demangle, such as a C function's, is used as it stands.
    std::string name = Shorten(status == 0 ? demangled : mangled);
    // __cxa_demangle allocates its result with malloc and returns null on failure, which free
    // accepts.
    std::free(demangled);
    return name;
  }

  static std::string Name(void* address) {
    // Loaded on the first call and kept for later ones.
    static const SymbolTable program("/proc/self/exe");
    Dl_info info{};
    if (!dladdr(address, &info)) return "??";
    const auto offset =
        static_cast<std::size_t>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase));
    Dl_info main{};
    // Demangled is compiled into the program, so its module's base tells whether the address lies
    // there as well.
    const bool inProgram =
        dladdr(reinterpret_cast<void*>(&Demangled), &main) && main.dli_fbase == info.dli_fbase;
    // The full symbol table goes first because it also names local functions, which dladdr cannot
    // see.
    if (const char* local = inProgram ? program.Find(offset) : nullptr) return Demangled(local);
    if (info.dli_sname) return Demangled(info.dli_sname);
    const char* module = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
    char where[32];
    std::snprintf(where, sizeof where, "+0x%zx", offset);
    return std::string("?? (") + (module ? module + 1 : "?") + where + ")";
  }

  static std::string Clipped(const std::string& name) {
    constexpr std::size_t kWidth = 100;
    return name.size() <= kWidth ? name : name.substr(0, kWidth - 3) + "...";
  }

  static bool IsLibrary(std::string_view name) {
    return name.starts_with("std::") || name.starts_with("__gnu_cxx::") ||
           name.starts_with("operator new") || name.starts_with("__");
  }

  bool enabled_ = false;
  bool recording_ = false;
  std::size_t pending_ = 0;
  std::size_t overflow_ = 0;
  // Allocations of counted frames that have no tally slot, because the frame's buffer or the tally
  // was full.
  std::size_t unplaced_ = 0;
  std::uint32_t countedFrames_ = 0;
  std::size_t logged_ = 0;
  bool logFull_ = false;
  Stack frame_[kFrameCapacity];
  Stack tally_[kTallyCapacity];
  Logged log_[kLogCapacity];
};

}  // namespace rw::bench
