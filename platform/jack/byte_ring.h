// A ring of bytes between one writing and one reading thread, neither of which ever waits: the
// real-time threads of our JACK clients and of the live module hand their bytes on through it.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace win::jack {

// Records go in and come out whole: a writer that finds too little room writes nothing, so the
// reader never sees half a record. Each side keeps its own index and publishes it with release
// order, which is all the other side needs: no lock, no allocation after construction, no system
// call. The memory is touched (and locked where the process may) when made, so that neither side
// takes a page fault on its first pass. Used in place of jack_ringbuffer, whose indices libjack
// publishes with barriers of its own: a thread sanitizer sees through these atomics, so it checks
// each hand-over instead of taking every copy for a race.
class ByteRing {
  public:
    // Room for `capacity` bytes, rounded up to a power of two.
    explicit ByteRing(std::size_t capacity) {
        size_ = 1;
        while (size_ < capacity)
            size_ <<= 1;
        bytes_.reset(new std::uint8_t[size_]);
        std::memset(bytes_.get(), 0, size_);
        ::mlock(bytes_.get(), size_); // best effort: a refused lock leaves the pages touched
    }
    ~ByteRing() { ::munlock(bytes_.get(), size_); }
    ByteRing(const ByteRing&) = delete;
    ByteRing& operator=(const ByteRing&) = delete;

    std::size_t capacity() const { return size_; }

    // Writer: a header and its body as one record; false, and nothing written, without room.
    bool write(const void* head, std::size_t headSize, const void* body, std::size_t bodySize) {
        const std::size_t w = write_.load(std::memory_order_relaxed);
        const std::size_t r = read_.load(std::memory_order_acquire);
        if (size_ - (w - r) < headSize + bodySize) return false;
        copyIn(w, head, headSize);
        copyIn(w + headSize, body, bodySize);
        write_.store(w + headSize + bodySize, std::memory_order_release);
        return true;
    }

    // Reader: the bytes written and not yet taken.
    std::size_t readable() const {
        return write_.load(std::memory_order_acquire) - read_.load(std::memory_order_relaxed);
    }
    // Reader: copies `size` bytes from `offset` past the read position (they must be readable).
    void peek(std::size_t offset, void* into, std::size_t size) const {
        if (size == 0) return;
        const std::size_t at = (read_.load(std::memory_order_relaxed) + offset) & (size_ - 1);
        const std::size_t first = std::min(size, size_ - at);
        std::memcpy(into, bytes_.get() + at, first);
        std::memcpy(static_cast<std::uint8_t*>(into) + first, bytes_.get(), size - first);
    }
    // Reader: the readable bytes from `offset` on as at most two pieces in place, without a copy.
    // Returns the size of the first piece; the second starts at the ring's beginning.
    std::size_t pieces(std::size_t offset, std::size_t size, const std::uint8_t** first,
                       const std::uint8_t** second) const {
        const std::size_t at = (read_.load(std::memory_order_relaxed) + offset) & (size_ - 1);
        const std::size_t n = std::min(size, size_ - at);
        *first = bytes_.get() + at;
        *second = bytes_.get();
        return n;
    }
    // Reader: gives `size` bytes back to the writer.
    void skip(std::size_t size) {
        read_.store(read_.load(std::memory_order_relaxed) + size, std::memory_order_release);
    }

  private:
    void copyIn(std::size_t position, const void* from, std::size_t size) {
        if (size == 0) return;
        const std::size_t at = position & (size_ - 1);
        const std::size_t first = std::min(size, size_ - at);
        std::memcpy(bytes_.get() + at, from, first);
        std::memcpy(bytes_.get(), static_cast<const std::uint8_t*>(from) + first, size - first);
    }

    std::unique_ptr<std::uint8_t[]> bytes_;
    std::size_t size_ = 0;
    // Counted up without end; the position in the ring is the count modulo its size.
    alignas(64) std::atomic<std::size_t> write_{0};
    alignas(64) std::atomic<std::size_t> read_{0};
};

} // namespace win::jack
