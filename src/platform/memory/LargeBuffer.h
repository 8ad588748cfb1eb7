#pragma once
// Room for tens of megabytes that an object keeps from use to use (the undo copy of a master's
// rows). A buffer that large, taken from the allocator afresh, is mapped anew and touched page by
// page each time, and on a loaded or virtualised machine those faults cost far more than copying
// the bytes. This one is a mapping of its own, kept until the buffer goes (then given back whole)
// and, from a few megabytes on, advised to the kernel for huge pages, so that even its first
// filling faults once for every 2 MB rather than for every 4 KB.
#include <cstddef>

namespace kiv::memory {

class LargeBuffer {
public:
    LargeBuffer() = default;
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(const LargeBuffer&) = delete;
    LargeBuffer& operator=(const LargeBuffer&) = delete;

    // Room for at least `bytes`. When the buffer has to grow, what it held is dropped (its user
    // writes it whole again); it never shrinks. Throws std::bad_alloc when no room can be had.
    void reserve(std::size_t bytes);
    char* data() { return m_Data; }
    const char* data() const { return m_Data; }
    std::size_t capacity() const { return m_Capacity; }

private:
    void release();
    void* m_Map = nullptr;       // the mapping as made
    std::size_t m_MapBytes = 0;
    char* m_Data = nullptr;      // its first huge-page boundary (or its start)
    std::size_t m_Capacity = 0;
};

} // namespace kiv::memory
