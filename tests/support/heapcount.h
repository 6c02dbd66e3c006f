// Counting heap allocations. Included by exactly one source file of a program, it puts
// every malloc-family call of the process through a counter: `allocations` grows while
// `counting` is set. Not in a sanitizer build, whose runtime owns the allocator
// (HEAPCOUNT_WORKS is then left undefined and the count stays 0).
#pragma once

#include <cstddef>

namespace heapcount {
inline bool counting = false;
inline unsigned long long allocations = 0;
}  // namespace heapcount

#if !defined(__SANITIZE_ADDRESS__) && !defined(ZEDOZA_NO_ALLOCATION_COUNT)
#define HEAPCOUNT_WORKS 1

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);

inline void heapcount_count() {
  if (heapcount::counting) ++heapcount::allocations;
}
void* malloc(std::size_t n) {
  heapcount_count();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  heapcount_count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  heapcount_count();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  heapcount_count();
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
  heapcount_count();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  heapcount_count();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif
