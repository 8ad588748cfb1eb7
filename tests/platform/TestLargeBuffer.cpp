#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/memory/LargeBuffer.h"

using kiv::memory::LargeBuffer;

// A buffer gives at least the room asked, all of it writable; asking again for no more keeps the
// same room and what it holds; a buffer of many megabytes starts on a 2 MB boundary (where huge
// pages can back it); moving it hands the room over.
TEST(LargeBuffer, GivesTheRoomAskedAndKeepsItUntilMoreIsAsked) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{5000}, std::size_t{9} << 20}) {
        SCOPED_TRACE(bytes);
        LargeBuffer b;
        EXPECT_EQ(b.capacity(), 0u);
        b.reserve(bytes);
        ASSERT_NE(b.data(), nullptr);
        ASSERT_GE(b.capacity(), bytes);
        std::memset(b.data(), 'x', b.capacity());
        b.data()[bytes - 1] = 'y';
        char* const at = b.data();
        b.reserve(bytes / 2);
        b.reserve(bytes);
        EXPECT_EQ(b.data(), at);
        EXPECT_EQ(b.data()[bytes - 1], 'y');
        if (bytes >= (std::size_t{8} << 20))
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % (std::uintptr_t{2} << 20), 0u);
        b.reserve(b.capacity() + 1);
        EXPECT_GT(b.capacity(), bytes);
        std::memset(b.data(), 'z', b.capacity());
        char* const grown = b.data();
        LargeBuffer moved(std::move(b));
        EXPECT_EQ(moved.data(), grown);
        EXPECT_EQ(b.capacity(), 0u);
        LargeBuffer assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.data(), grown);
        EXPECT_EQ(assigned.data()[0], 'z');
    }
}
