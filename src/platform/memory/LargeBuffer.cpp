#include "platform/memory/LargeBuffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>
#include <utility>

namespace kiv::memory {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = 2u << 20;
// Below this a buffer stays on small pages: a huge page would make a small copy resident in
// 2 MB steps.
constexpr std::size_t kHugeFrom = 8u << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

} // namespace

LargeBuffer::~LargeBuffer() { release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : m_Map(std::exchange(other.m_Map, nullptr)), m_MapBytes(std::exchange(other.m_MapBytes, 0)),
      m_Data(std::exchange(other.m_Data, nullptr)), m_Capacity(std::exchange(other.m_Capacity, 0)) {}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_Map = std::exchange(other.m_Map, nullptr);
        m_MapBytes = std::exchange(other.m_MapBytes, 0);
        m_Data = std::exchange(other.m_Data, nullptr);
        m_Capacity = std::exchange(other.m_Capacity, 0);
    }
    return *this;
}

void LargeBuffer::release() {
    if (m_Map)
        ::munmap(m_Map, m_MapBytes);
    m_Map = nullptr;
    m_MapBytes = 0;
    m_Data = nullptr;
    m_Capacity = 0;
}

void LargeBuffer::reserve(std::size_t bytes) {
    if (bytes <= m_Capacity)
        return;
    // Half as much again as asked, so that a store growing row by row maps anew only rarely.
    const std::size_t want = bytes + bytes / 2;
    const bool huge = want >= kHugeFrom;
    const std::size_t capacity = roundUp(want, huge ? kHugePage : kPage);
    // A huge page must start on its own boundary: the mapping is one huge page longer, and the
    // buffer starts at its first boundary.
    const std::size_t mapBytes = capacity + (huge ? kHugePage : 0);
    void* map = ::mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED)
        throw std::bad_alloc();
    release();
    m_Map = map;
    m_MapBytes = mapBytes;
    const auto at = reinterpret_cast<std::uintptr_t>(map);
    m_Data = static_cast<char*>(map) + (huge ? roundUp(at, kHugePage) - at : 0);
    m_Capacity = capacity;
    // Only advice: where the kernel has no huge pages to give, the buffer works on small ones.
    if (huge)
        (void)::madvise(m_Data, m_Capacity, MADV_HUGEPAGE);
}

} // namespace kiv::memory
