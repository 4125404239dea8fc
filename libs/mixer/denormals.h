#pragma once

// Flushes denormal floats to zero while it lives, so that decaying filter
// states cannot slow the audio callback down. Audio thread; restores the
// previous floating-point mode on exit.

#include <cstdint>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace zt::mixer {

class ScopedFlushDenormals {
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedFlushDenormals() noexcept : _saved(_mm_getcsr()) {
        _mm_setcsr(_saved | 0x8040u);  // flush-to-zero and denormals-are-zero
    }
    ~ScopedFlushDenormals() {
        _mm_setcsr(_saved);
    }

private:
    unsigned int _saved;
#elif defined(__aarch64__)
    ScopedFlushDenormals() noexcept {
        asm volatile("mrs %0, fpcr" : "=r"(_saved));
        const std::uint64_t flushed = _saved | (std::uint64_t{1} << 24);  // FZ bit
        asm volatile("msr fpcr, %0" : : "r"(flushed));
    }
    ~ScopedFlushDenormals() {
        asm volatile("msr fpcr, %0" : : "r"(_saved));
    }

private:
    std::uint64_t _saved = 0;
#else
    ScopedFlushDenormals() noexcept = default;
#endif
    ScopedFlushDenormals(const ScopedFlushDenormals &) = delete;
    ScopedFlushDenormals &operator=(const ScopedFlushDenormals &) = delete;
};

}  // namespace zt::mixer
