// A page's WebAssembly module is not an ELF image and carries no build-id note, so walking
// the loaded images finds none and a recording names its build "unknown".

#include <link.h>

extern "C" int dl_iterate_phdr(int (*)(dl_phdr_info*, std::size_t, void*), void*) {
  return 0;
}
