#pragma once
// The files the grids save (estimate .KIV/.MES, master .MST/.MMS, totals .TTL/.MTL), read and
// written by the tests' own reading of their record layouts, written out here byte by byte and
// never taken from the program's readers, writers or field tables: a field that the program
// writes one place off and reads back one place off reads here where it belongs, and shows.
//
// Every file is an archive of little-endian integers and length-prefixed CP932 texts: a length
// below 255 in one byte; else 0xFF and a 16-bit length below 0xFFFE; else 0xFF, 0xFFFF and a
// 32-bit length. An estimate holds a signed row count, its 18 cover texts (element 18, the cover
// total, stored fourth: elements 1, 2, 3, 18, 4, ..., 17) and the rows; a master and a totals
// document an unsigned row count and the rows. A row is 1400 bytes of 106 fields.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kiv::test::saved {

constexpr int kRowLength = 1400;
constexpr int kFieldCount = 106;
constexpr int kCoverCount = 18;

// Where a field lies in a row: its first byte, its width, text (left-aligned) or number
// (right-aligned).
struct FieldSpan {
    int offset = 0;
    int width = 0;
    bool text = false;
};

// The field `field` (1..106) of a row.
inline FieldSpan fieldSpan(int field) {
    static const std::array<FieldSpan, kFieldCount> table = [] {
        std::array<FieldSpan, kFieldCount> t{};
        auto put = [&t](int f, int offset, int width, bool text) {
            t[static_cast<std::size_t>(f - 1)] = {offset, width, text};
        };
        // The fields on the grid: key, symbol, name and specification, quantities, unit, prices,
        // amounts, remarks, rates and percentages, supply factor, 掛率 and the master key.
        put(1, 0, 4, false);     put(2, 4, 4, false);     put(3, 8, 4, true);      put(4, 12, 4, false);
        put(5, 16, 30, true);    put(6, 46, 30, true);    put(7, 76, 8, false);    put(8, 84, 8, false);
        put(9, 92, 8, false);    put(10, 100, 8, false);  put(11, 108, 2, true);   put(12, 110, 2, true);
        put(13, 112, 10, false); put(14, 122, 10, false); put(15, 132, 10, false); put(16, 142, 10, false);
        put(17, 152, 12, false); put(18, 164, 12, false); put(19, 176, 30, true);  put(20, 206, 30, true);
        put(21, 236, 6, false);  put(22, 242, 6, false);  put(23, 248, 4, false);  put(24, 252, 4, false);
        put(25, 256, 4, false);  put(26, 260, 4, false);  put(27, 264, 4, false);  put(28, 268, 4, false);
        put(29, 272, 5, false);  put(30, 277, 5, false);  put(31, 282, 4, false);  put(32, 286, 4, false);
        put(33, 290, 6, false);  put(34, 296, 6, false);  put(35, 302, 4, false);  put(36, 306, 4, false);
        // Seven material lines of 129 bytes from byte 315: original price, name, specification,
        // quantity, unit, prices 1 and 2, remarks.
        for (int k = 0; k < 7; ++k) {
            const int at = 315 + 129 * k, f = 37 + 8 * k;
            put(f, at, 10, false);
            put(f + 1, at + 10, 30, true);
            put(f + 2, at + 40, 30, true);
            put(f + 3, at + 70, 5, false);
            put(f + 4, at + 75, 4, true);
            put(f + 5, at + 79, 10, false);
            put(f + 6, at + 89, 10, false);
            put(f + 7, at + 99, 30, true);
        }
        // Transport amounts, three labour lines (the first two rates are the bytes of fields 21
        // and 22), the two flags, the labour remarks and the spare tail.
        put(93, 1218, 10, false); put(94, 1228, 10, false); put(95, 1238, 2, false); put(96, 1240, 2, false);
        put(97, 1242, 2, false);  put(98, 236, 6, false);   put(99, 242, 6, false);  put(100, 1244, 6, false);
        put(101, 1250, 1, false); put(102, 1251, 1, false); put(103, 1252, 30, true); put(104, 1282, 30, true);
        put(105, 1312, 30, true); put(106, 1342, 58, true);
        return t;
    }();
    return table.at(static_cast<std::size_t>(field - 1));
}

// The bytes of field `field` of `row` (as many as the row holds of them).
inline std::string_view field(std::string_view row, int f) {
    const FieldSpan s = fieldSpan(f);
    if (static_cast<std::size_t>(s.offset) >= row.size())
        return {};
    return row.substr(static_cast<std::size_t>(s.offset), static_cast<std::size_t>(s.width));
}
// `text` written right-aligned into field `f` of a row (a number as the files hold it), the
// rest of the field blank; a text too long for the field is cut at the field's width.
inline void putRight(std::string& row, int f, std::string_view text) {
    const FieldSpan s = fieldSpan(f);
    if (row.size() < static_cast<std::size_t>(kRowLength))
        row.resize(static_cast<std::size_t>(kRowLength), ' ');
    text = text.substr(0, static_cast<std::size_t>(s.width));
    std::string cell(static_cast<std::size_t>(s.width) - text.size(), ' ');
    cell += text;
    row.replace(static_cast<std::size_t>(s.offset), cell.size(), cell);
}
// A number field as a reader takes it: blanks skipped, an optional sign, the digits up to the
// first other character; 0 for none.
inline long long wholeNumber(std::string_view row, int f) {
    const std::string_view s = field(row, f);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        minus = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = 10 * v + (s[i] - '0');
    return minus ? -v : v;
}

// Where two rows differ, by the first field (or the bytes outside the fields, or the length)
// that differs, named with both values: "" when they are the same row.
inline std::string rowDifference(std::string_view have, std::string_view want) {
    if (have == want)
        return {};
    for (int f = 1; f <= kFieldCount; ++f)
        if (field(have, f) != field(want, f)) {
            const FieldSpan s = fieldSpan(f);
            return "field " + std::to_string(f) + " (bytes " + std::to_string(s.offset) + "-" +
                   std::to_string(s.offset + s.width - 1) + ") holds [" + std::string(field(have, f)) + "], not [" +
                   std::string(field(want, f)) + "]";
        }
    if (have.size() != want.size())
        return std::to_string(have.size()) + " bytes, not " + std::to_string(want.size());
    return "bytes 310-314, which belong to no field, hold [" + std::string(have.substr(310, 5)) + "], not [" +
           std::string(want.substr(310, 5)) + "]";
}

// What a saved file holds.
struct SavedFile {
    std::string fault;                 // why the bytes do not read whole ("" when they do)
    std::vector<std::string> covers;   // an estimate's cover texts, in element order 1..18
    std::vector<std::string> rows;     // every stored row in file order, free rows included
};

namespace detail {
class Bytes {
public:
    explicit Bytes(std::string_view b) : m_B(b) {}
    bool u8(std::uint32_t& v) {
        if (m_At + 1 > m_B.size())
            return false;
        v = static_cast<unsigned char>(m_B[m_At++]);
        return true;
    }
    bool u16(std::uint32_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!u8(lo) || !u8(hi))
            return false;
        v = lo | (hi << 8);
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint32_t lo = 0, hi = 0;
        if (!u16(lo) || !u16(hi))
            return false;
        v = lo | (hi << 16);
        return true;
    }
    // One length-prefixed text; false with `fault` set when it is not there whole.
    bool text(std::string& out, std::string& fault) {
        std::uint32_t n = 0;
        if (!u8(n))
            return (fault = "the file ends before a text's length", false);
        if (n == 0xFF) {
            if (!u16(n))
                return (fault = "the file ends inside a text's 16-bit length", false);
            if (n == 0xFFFE)
                return (fault = "a text in the wide form, which these files never hold", false);
            if (n == 0xFFFF && !u32(n))
                return (fault = "the file ends inside a text's 32-bit length", false);
        }
        if (n > m_B.size() - m_At)
            return (fault = "the file ends inside a text of " + std::to_string(n) + " bytes", false);
        out.assign(m_B.substr(m_At, n));
        m_At += n;
        return true;
    }
    std::size_t left() const { return m_B.size() - m_At; }

private:
    std::string_view m_B;
    std::size_t m_At = 0;
};

// `count` rows after the bytes read so far, and nothing after them.
inline void readRows(Bytes& in, std::uint32_t count, SavedFile& out) {
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string row;
        if (!in.text(row, out.fault)) {
            out.fault = "row " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + out.fault;
            return;
        }
        out.rows.push_back(std::move(row));
    }
    if (in.left() != 0)
        out.fault = std::to_string(in.left()) + " bytes after the last of " + std::to_string(count) + " rows";
}
inline SavedFile readCountedRows(std::string_view bytes) {
    SavedFile out;
    Bytes in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count))
        return (out.fault = "the file ends inside its row count", out);
    readRows(in, count, out);
    return out;
}
} // namespace detail

// The element (0-based) of each cover text in the order the file stores them.
inline constexpr std::array<int, kCoverCount> kCoverStoredOrder = {0, 1, 2, 17, 3, 4, 5, 6, 7,
                                                                   8, 9, 10, 11, 12, 13, 14, 15, 16};

inline SavedFile readEstimate(std::string_view bytes) {
    SavedFile out;
    detail::Bytes in(bytes);
    std::uint32_t count = 0;
    if (!in.u32(count))
        return (out.fault = "the file ends inside its row count", out);
    if (count > 0x7FFFFFFFu)
        return (out.fault = "a negative row count", out);
    out.covers.assign(kCoverCount, std::string());
    for (int element : kCoverStoredOrder)
        if (!in.text(out.covers[static_cast<std::size_t>(element)], out.fault)) {
            out.fault = "cover element " + std::to_string(element + 1) + ": " + out.fault;
            return out;
        }
    detail::readRows(in, count, out);
    return out;
}
inline SavedFile readMaster(std::string_view bytes) { return detail::readCountedRows(bytes); }
inline SavedFile readTotals(std::string_view bytes) { return detail::readCountedRows(bytes); }

// --- The same layouts written, for the fixtures the tests open.
inline std::string archiveText(std::string_view s) {
    std::string out;
    auto put16 = [&out](std::uint32_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>((v >> 8) & 0xFF);
    };
    const std::uint32_t n = static_cast<std::uint32_t>(s.size());
    if (n < 0xFF) {
        out += static_cast<char>(n);
    } else if (n < 0xFFFE) {
        out += static_cast<char>(0xFF);
        put16(n);
    } else {
        out += static_cast<char>(0xFF);
        put16(0xFFFF);
        put16(n & 0xFFFF);
        put16(n >> 16);
    }
    out.append(s);
    return out;
}
inline std::string countBytes(std::uint32_t n) {
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((n >> (8 * i)) & 0xFF);
    return out;
}
// `covers` in element order (missing elements empty).
inline std::string estimateBytes(const std::vector<std::string>& covers, const std::vector<std::string>& rows) {
    std::string out = countBytes(static_cast<std::uint32_t>(rows.size()));
    for (int element : kCoverStoredOrder)
        out += archiveText(static_cast<std::size_t>(element) < covers.size() ? covers[static_cast<std::size_t>(element)]
                                                                             : std::string());
    for (const std::string& row : rows)
        out += archiveText(row);
    return out;
}
// A master or a totals file.
inline std::string countedRowsBytes(const std::vector<std::string>& rows) {
    std::string out = countBytes(static_cast<std::uint32_t>(rows.size()));
    for (const std::string& row : rows)
        out += archiveText(row);
    return out;
}

} // namespace kiv::test::saved
