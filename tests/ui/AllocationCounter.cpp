/*
 * Counts heap allocations by replacing the global operator new and, on glibc without address or
 * thread sanitizers, malloc, calloc and realloc, which all add to one atomic counter. Callers
 * compare two readings of AllocationCount.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_count{0};
}

long AllocationCount() {
    return g_count.load();
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) {
    ++g_count;
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    ++g_count;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    ++g_count;
    return __libc_realloc(p, size);
}
}
#endif

void* operator new(size_t size) {
    ++g_count;
    // malloc(0) may return null without having failed, so zero bytes become one. With malloc
    // replaced too, one new counts twice.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
