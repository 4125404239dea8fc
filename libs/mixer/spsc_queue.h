#pragma once

// A bounded lock-free queue for one producer thread and one consumer thread;
// the mixer's commands travel through it from the UI thread to the audio
// thread. Neither side ever blocks or allocates.

#include <atomic>
#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace zt::mixer {

template <typename T>
class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>, "items are copied between threads byte for byte");

public:
    // Capacity is rounded up to a power of two. Construct on any thread.
    explicit SpscQueue(std::size_t capacity) : _items(std::bit_ceil(capacity < 2 ? 2 : capacity)) {
        _mask = _items.size() - 1;
    }

    // Producer thread. False when the queue is full.
    bool push(const T &item) noexcept {
        const auto tail = _tail.load(std::memory_order_relaxed);
        if (tail - _head.load(std::memory_order_acquire) == _items.size()) return false;
        _items[tail & _mask] = item;
        _tail.store(tail + 1, std::memory_order_release);
        return true;
    }

    // Consumer thread. False when the queue is empty.
    bool pop(T &item) noexcept {
        const auto head = _head.load(std::memory_order_relaxed);
        if (head == _tail.load(std::memory_order_acquire)) return false;
        item = _items[head & _mask];
        _head.store(head + 1, std::memory_order_release);
        return true;
    }

    // Drops everything queued. Only while neither side is using the queue.
    void clear() noexcept { _head.store(_tail.load(std::memory_order_relaxed), std::memory_order_relaxed); }

    std::size_t capacity() const noexcept { return _items.size(); }

private:
    std::vector<T> _items;
    std::size_t _mask = 0;
    alignas(64) std::atomic<std::size_t> _head{0};  // written by the consumer
    alignas(64) std::atomic<std::size_t> _tail{0};  // written by the producer
};

}  // namespace zt::mixer
