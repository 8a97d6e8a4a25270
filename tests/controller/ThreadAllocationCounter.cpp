/*
 * Hooks the allocation functions to call Note, which counts while counting is on and the caller is
 * the recorded thread. The malloc family is hooked only with glibc and no sanitizer; operator new
 * is replaced in every build.
 */
#include "ThreadAllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <pthread.h>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> count{0};
pthread_t countedThread;

// A place for a debugger's breakpoint: every counted allocation passes here.
__attribute__((noinline)) void Counted() {
    ++count;
    asm volatile("");
}

// Runs inside malloc, so it must not allocate itself, or it would recurse.
void Note() {
    if (counting.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), countedThread))
        Counted();
}
} // namespace

// Call this on the thread to be measured. Counting goes on last, after the thread is recorded and
// the count cleared.
void AllocationCounter_Begin() {
    countedThread = pthread_self();
    count = 0;
    counting = true;
}

long AllocationCounter_End() {
    counting = false;
    return count.load();
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
extern "C" {
// The entry points of glibc's own allocator; forwarding to malloc would call the replacement
// again.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t n, size_t size);
void* __libc_realloc(void* p, size_t size);

void* malloc(size_t size) {
    Note();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) {
    Note();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) {
    Note();
    return __libc_realloc(p, size);
}
}
#endif

void* operator new(size_t size) {
    Note();
    // malloc(0) may return null, which would be mistaken for failure.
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
