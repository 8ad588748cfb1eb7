/*
 * Computes SHA-256 in one pass over a padded copy of the input, so a test can compare a whole
 * saved file with a stored 64-character digest. The copy is split into 64-byte blocks. Each block
 * is expanded into 64 words and run through 64 rounds that update eight working words. Those words
 * are then added into the running state, which is printed as hex at the end.
 */
#pragma once
// SHA-256 of a byte string, as lower-case hex: the tests that pin whole saved files keep their
// digests rather than the files.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kiv::test {

inline std::string sha256Hex(std::string_view data) {
    // The standard's 64 round constants, one per round, indexed by the round number i.
    static constexpr std::array<std::uint32_t, 64> k{
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    // The standard's initial state; each block adds its round results into these eight words.
    std::array<std::uint32_t, 8> h{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // Rotate right; every call here passes n between 2 and 25, so the shift by 32 - n stays below
    // 32.
    auto rotr = [](std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); };
    // The message, the 0x80 byte, zeros to 56 mod 64, and the length in bits (big-endian).
    std::string msg(data);
    // The bit length is taken from the input before padding, e.g. 3 bytes gives 24.
    const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
    msg.push_back(static_cast<char>(0x80));
    // Example: 3 bytes plus 0x80 is 4, zero-filled to 56, then 8 length bytes make one block; a
    // 56-byte input needs two blocks.
    while (msg.size() % 64 != 56)
        msg.push_back('\0');
    for (int i = 7; i >= 0; --i)
        msg.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    for (std::size_t off = 0; off < msg.size(); off += 64) {
        std::array<std::uint32_t, 64> w{};
        // Each schedule word takes four message bytes, big-endian.
        for (std::size_t i = 0; i < 16; ++i)
            for (std::size_t b = 0; b < 4; ++b)
                w[i] = (w[i] << 8) | static_cast<unsigned char>(msg[off + 4 * i + b]);
        // Extends the 16 block words to the 64 the rounds consume, each from four earlier words.
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        std::array<std::uint32_t, 8> v = h;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = rotr(v[4], 6) ^ rotr(v[4], 11) ^ rotr(v[4], 25);
            const std::uint32_t ch = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + ch + k[i] + w[i];
            const std::uint32_t s0 = rotr(v[0], 2) ^ rotr(v[0], 13) ^ rotr(v[0], 22);
            const std::uint32_t maj = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + maj;
            // Shifts the eight words one place, putting t1 + t2 into the first and adding t1 into
            // the fifth; unsigned wraparound gives the modulo 2^32 sums.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i)
            h[i] += v[i];
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Each state word becomes eight hex digits, high nibble first, so the digest is 64 characters.
    for (std::uint32_t x : h)
        for (int s = 28; s >= 0; s -= 4)
            out.push_back(kHex[(x >> s) & 0xf]);
    return out;
}

} // namespace kiv::test
