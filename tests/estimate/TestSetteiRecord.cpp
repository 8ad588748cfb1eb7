/*
 * Checks the 1024-byte settings record: how its four-byte codes and one-byte mode digits parse,
 * how each setter writes only its own fixed positions, and how the record is read from and written
 * to disk. As the tests below pin it, 28 codes fill bytes 0-111 and bytes 112-119 hold nothing
 * parsed. The three mode digits sit at 120-122, the removal factor at 123-126, and the rest of the
 * record is kept byte for byte. sampleBytes gives every place a distinct value and diff lists the
 * bytes that changed, so a setter test can bound exactly what one write touched. File tests run in
 * a TempDir, so each starts with no file of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "estimate/SetteiFile.h"
#include "estimate/SetteiRecord.h"
#include "platform/files/Files.h"
#include "platform/text/Cp932.h"
#include "support/TempDir.h"

using kiv::test::TempDir;

namespace {

// A record with every code set, the three mode digits, a removal factor, and odd bytes (NUL, a
// double-byte character, high bytes) in the positions nothing uses.
std::string sampleBytes() {
    // Starts as 1024 blanks, the full record size, so any place not set below reads as a blank.
    std::string b(1024, ' ');
    for (int k = 0; k < kEnzanCodeCount; ++k) {
        char code[5];
        // "%04d" into a five-byte buffer gives four digits and the NUL; the codes run 100 to 127,
        // so code k reads back as 100+k, the last one, Roumuhi4, as 127.
        std::snprintf(code, sizeof code, "%04d", 100 + k);
        // Only the four digits are copied, not the NUL; code k lands at bytes 4k to 4k+3.
        b.replace(static_cast<std::size_t>(k) * 4, 4, code);
    }
    // The length argument keeps the embedded NULs; built from a plain literal, the string would
    // stop at the first NUL and the record would lose bytes.
    b.replace(112, 8, std::string("\0x\xff\x01\0\0ab", 8));
    // Mode digits 2, 1 and 3, which the parse test reads back as KetaMarume, SekisanYousiki and
    // FukugouMarume.
    b[120] = '2';
    b[121] = '1';
    b[122] = '3';
    // The removal factor takes all four bytes, with a trailing blank.
    b.replace(123, 4, "0.8 ");
    // Fills the rest with spread byte values, e.g. byte 127 gets 127*7%256 = 121, so a lost or
    // shifted byte shows up in a round trip.
    for (std::size_t i = 127; i < 1024; ++i)
        b[i] = static_cast<char>(i * 7 % 256);
    // Puts the double-byte character at 500-501, so the round trip covers a two-byte sequence too.
    b.replace(500, 2, kiv::text::sj("設"));
    return b;
}

// The positions where two byte strings differ.
std::vector<std::size_t> diff(std::string_view a, std::string_view b) {
    // Compares only the common length; the callers check the size separately.
    std::vector<std::size_t> d;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            d.push_back(i);
    return d;
}

} // namespace

// Each case writes a four-byte first code followed by "0007" and expects atoi's reading: leading
// blanks skipped, digits read up to the first other byte, a sign taken, and no digits giving 0.
TEST(SetteiRecord, ParsesCodesAndModesAsAtoiReadsThem) {
    // The last case's literal is split as "1\0" "23" so that the escape is a lone NUL and not the
    // octal escape \023; the code is read up to that NUL and gives 1.
    struct Case {
        const char* code;
        int value;
    } cases[] = {
        {"0012", 12}, {"12 4", 12}, {" 123", 123}, {"    ", 0}, {"abcd", 0},
        {"9999", 9999}, {"-012", -12}, {std::string_view("1\0" "23", 4).data(), 1},
    };
    for (const Case& c : cases) {
        // string_view(c.code, 4) takes exactly four bytes, so an embedded NUL stays in the record
        // instead of ending the string.
        SetteiRecord r = SetteiRecord::fromBytes(std::string(std::string_view(c.code, 4)) + "0007");
        SetteiValues v = ParseSettei(r);
        EXPECT_EQ(v.code(EnzanCode::Daikoumoku), c.value) << std::string(c.code, 4);
        // The second code sits right after the first, so a first code that does not end cleanly
        // must not spill into it.
        EXPECT_EQ(v.code(EnzanCode::Tyuukoumoku), 7);
    }
    SetteiValues v = ParseSettei(SetteiRecord::fromBytes(sampleBytes()));
    for (int k = 0; k < kEnzanCodeCount; ++k)
        EXPECT_EQ(v.codes[static_cast<std::size_t>(k)], 100 + k);
    EXPECT_EQ(v.code(EnzanCode::Roumuhi4), 127);
    EXPECT_EQ(v.KetaMarume, 2);
    EXPECT_EQ(v.SekisanYousiki, 1);
    EXPECT_EQ(v.FukugouMarume, 3);

    // A blank record: every code and mode 0.
    SetteiValues blank = ParseSettei(SetteiRecord());
    // A default-built record parses to 0 everywhere, the same as a record of blanks.
    for (int c : blank.codes)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(blank.KetaMarume + blank.SekisanYousiki + blank.FukugouMarume, 0);

    // Only "1" is the composite-price style; any other byte reads as the labour-posting style.
    for (char style : {'1', '0', '2', '9', ' '}) {
        // Only the style byte changes, so the other two modes stay 2 and 3 and cannot hide a wrong
        // read.
        std::string bytes = sampleBytes();
        bytes[SetteiRecord::SekisanYousikiPos] = style;
        EXPECT_EQ(ParseSettei(SetteiRecord::fromBytes(bytes)).SekisanYousiki, style == '1' ? 1 : 0) << style;
    }
}

TEST(SetteiRecord, UnusedCodeNeverMatchesARow) {
    SetteiRecord r;
    // Keihi1 gets 520 and Keihi2 the all-zero code; every other code stays blank.
    ASSERT_TRUE(r.setCode(EnzanCode::Keihi1, "0520"));
    ASSERT_TRUE(r.setCode(EnzanCode::Keihi2, "0000"));
    SetteiValues v = ParseSettei(r);
    // matches compares a parsed code with a row's value, and a code of 0, whether written 0000 or
    // left blank, marks that code unused: it matches no row, not even one whose value is 0.
    EXPECT_TRUE(v.matches(EnzanCode::Keihi1, 520));
    EXPECT_FALSE(v.matches(EnzanCode::Keihi1, 521));
    EXPECT_FALSE(v.matches(EnzanCode::Keihi2, 0));    // code 0000
    EXPECT_FALSE(v.matches(EnzanCode::Tugite, 0));    // blank code
    EXPECT_FALSE(v.matches(EnzanCode::Syouhizei, 0)); // blank code, row without a category
}

TEST(SetteiRecord, CodePaddingAndItsMessage) {
    // A code shorter than four characters is padded on the left with zeros and comes with a
    // message naming the new code, so "5" becomes "0005".
    PaddedCode five = padEnzanCode("5");
    EXPECT_EQ(five.code, "0005");
    EXPECT_EQ(five.message, "４桁未満のため0005に変更しました。");
    PaddedCode empty = padEnzanCode("");
    EXPECT_EQ(empty.code, "0000");
    EXPECT_EQ(empty.message, "４桁未満のため0000に変更しました。");
    PaddedCode full = padEnzanCode("abcd"); // four characters, whatever they are
    EXPECT_EQ(full.code, "abcd");
    // A code that already has four characters is kept as it is, with an empty message.
    EXPECT_TRUE(full.message.empty());

    SetteiRecord r = SetteiRecord::fromBytes(sampleBytes());
    // setCode pads the same way before storing; Keihi1 is the fifth code, at bytes 16-19.
    ASSERT_TRUE(r.setCode(EnzanCode::Keihi1, "5"));
    EXPECT_EQ(r.bytes().substr(16, 4), "0005");
    EXPECT_EQ(r.code(EnzanCode::Keihi2), "0105"); // following codes keep their positions
    // Five characters do not fit the four-byte field, so setCode refuses and the stored code stays
    // as it was.
    EXPECT_FALSE(r.setCode(EnzanCode::Keihi1, "12345"));
    EXPECT_EQ(r.code(EnzanCode::Keihi1), "0005");

    // enzanCodeInfo holds each code's fixed description: its box id, whether only digits are
    // allowed, and its caption, which is empty for Spare.
    EXPECT_EQ(enzanCodeInfo(EnzanCode::Keihi1).boxId, 1003);
    EXPECT_FALSE(enzanCodeInfo(EnzanCode::Saikei).digitsOnly);
    EXPECT_STREQ(enzanCodeInfo(EnzanCode::Spare).caption, "");
}

TEST(SetteiFile, RoundTripKeepsEveryByte) {
    TempDir dir;
    auto path = dir / "電気設定.ett";
    std::string bytes = sampleBytes();
    ASSERT_TRUE(kiv::files::writeFileAtomically(path, bytes));

    // Reading keeps all 1024 bytes, NULs and high bytes included, and writing them back gives the
    // same file byte for byte.
    SetteiLoad load = readSetteiFile(path);
    ASSERT_EQ(load.state, FileState::Readable);
    EXPECT_EQ(load.record.bytes(), bytes);
    std::string err;
    ASSERT_TRUE(writeSetteiFile(path, load.record, &err)) << err;
    EXPECT_EQ(kiv::files::readFile(path), bytes);
}

TEST(SetteiFile, ShortAndLongFiles) {
    TempDir dir;
    auto path = dir / "s.ett";
    // Cut inside the record: damaged, and nothing of it is used (a blank record, style unset).
    ASSERT_TRUE(kiv::files::writeFileAtomically(path, std::string("0010\0", 5)));
    SetteiLoad shortLoad = readSetteiFile(path);
    EXPECT_EQ(shortLoad.state, FileState::Damaged);
    EXPECT_EQ(shortLoad.record, SetteiRecord());
    // The damaged file is left as it was; the read does not rewrite it.
    EXPECT_EQ(kiv::files::readFile(path), std::string("0010\0", 5));

    ASSERT_TRUE(kiv::files::writeFileAtomically(path, std::string(1024, '7') + "EXTRA"));
    // A file longer than 1024 bytes is read as its first 1024, and the extra bytes are not part of
    // the record.
    EXPECT_EQ(readSetteiFile(path).record.bytes(), std::string(1024, '7'));

    // An empty file, as the file chooser creates one: a blank record, every code unused.
    ASSERT_TRUE(kiv::files::writeFileAtomically(path, ""));
    SetteiLoad empty = readSetteiFile(path);
    // An empty file counts as readable, while the five-byte one above counts as damaged.
    EXPECT_EQ(empty.state, FileState::Readable);
    EXPECT_EQ(empty.record, SetteiRecord());
}

TEST(SetteiFile, MissingFileGivesBlankRecord) {
    TempDir dir;
    // A missing file is not an error: the record is 1024 blanks and every code parses to 0.
    SetteiLoad load = readSetteiFile(dir / "none.ett");
    EXPECT_EQ(load.state, FileState::Missing);
    EXPECT_EQ(load.record.bytes(), std::string(1024, ' '));
    for (int c : ParseSettei(load.record).codes)
        EXPECT_EQ(c, 0);
}

// Each setter, applied to a record read from a file and written back, changes exactly its own
// bytes in the file.
TEST(SetteiFile, EachSetterChangesOnlyItsBytes) {
    // Each case names a setter, the inclusive byte range it owns, and the bytes expected there
    // after the write.
    struct Case {
        const char* name;
        std::function<bool(SetteiRecord&)> apply;
        std::size_t first, last; // the setter's own positions
        std::string expect;       // their bytes afterwards
    };
    // setCodes gets the numbers from 1 up, unpadded; codeBytes holds what should be stored once
    // each is padded to four digits, "0001", "0002" and so on.
    std::array<std::string, kEnzanCodeCount> codes;
    for (int k = 0; k < kEnzanCodeCount; ++k)
        codes[static_cast<std::size_t>(k)] = std::to_string(k + 1);
    std::string codeBytes;
    for (int k = 0; k < kEnzanCodeCount; ++k) {
        char c[5];
        std::snprintf(c, sizeof c, "%04d", k + 1);
        codeBytes += c;
    }
    // The removal factor is padded on the right with blanks ("25" becomes "25  "), codes on the
    // left with zeros ("77" becomes "0077"). Every new value differs from sampleBytes at its place
    // (Sleeve, code 22, holds 0122 there), so each case must change at least one byte.
    std::vector<Case> cases = {
        {"one code", [](SetteiRecord& r) { return r.setCode(EnzanCode::Sleeve, "77"); }, 88, 91, "0077"},
        {"all codes", [&](SetteiRecord& r) { return r.setCodes(codes); }, 0, 111, codeBytes},
        {"digit rounding", [](SetteiRecord& r) { return r.setKetaMarume("3"); }, 120, 120, "3"},
        {"typed rounding 7", [](SetteiRecord& r) { return r.setKetaMarume("7"); }, 120, 120, "7"},
        {"style", [](SetteiRecord& r) { r.setSekisanYousiki(false); return true; }, 121, 121, "0"},
        {"composite rounding", [](SetteiRecord& r) { return r.setFukugouMarume(1); }, 122, 122, "1"},
        {"removal factor", [](SetteiRecord& r) { return r.setTekkyoRitu("25"); }, 123, 126, "25  "},
        {"removal factor of four bytes", [](SetteiRecord& r) { return r.setTekkyoRitu("1.25"); }, 123, 126, "1.25"},
        {"code of four bytes", [](SetteiRecord& r) { return r.setCode(EnzanCode::Roumuhi4, "9876"); }, 108, 111, "9876"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case keeps one case's file from feeding the next.
        TempDir dir;
        auto path = dir / "機械設定.mtt";
        std::string before = sampleBytes();
        ASSERT_TRUE(kiv::files::writeFileAtomically(path, before));
        // The setter works on a record read back from the file, so each case covers the whole
        // read, change and write path.
        SetteiRecord r = readSetteiFile(path).record;
        ASSERT_TRUE(c.apply(r));
        ASSERT_TRUE(writeSetteiFile(path, r));
        auto after = kiv::files::readFile(path);
        ASSERT_TRUE(after);
        ASSERT_EQ(after->size(), 1024u);
        std::vector<std::size_t> changed = diff(before, *after);
        ASSERT_FALSE(changed.empty());
        // The first and last changed bytes must lie inside the setter's own range, so every byte
        // outside it comes back unchanged.
        EXPECT_GE(changed.front(), c.first);
        EXPECT_LE(changed.back(), c.last);
        EXPECT_EQ(after->substr(c.first, c.last - c.first + 1), c.expect);
    }
}

TEST(SetteiRecord, EmptyChoicesKeepTheStoredByte) {
    SetteiRecord r = SetteiRecord::fromBytes(sampleBytes());
    const SetteiRecord before = r;
    EXPECT_FALSE(r.setKetaMarume(""));                    // empty combo field
    EXPECT_FALSE(r.setKetaMarume(kiv::text::sj("３")));  // a double-byte character does not fit
    EXPECT_FALSE(r.setFukugouMarume(0));                  // no box checked
    EXPECT_FALSE(r.setFukugouMarume(4));
    // Five characters are refused for the four-byte removal factor, as they are for a code.
    EXPECT_FALSE(r.setTekkyoRitu("12345"));
    EXPECT_FALSE(r.setCode(EnzanCode::Syouhizei, "12345"));
    // A set of codes with one too long is refused whole: not even the codes before it change.
    std::array<std::string, kEnzanCodeCount> codes;
    // Every code is "7", which would pad to "0007", except the one that does not fit.
    codes.fill("7");
    codes[kEnzanCodeCount - 1] = "12345";
    EXPECT_FALSE(r.setCodes(codes));
    codes[kEnzanCodeCount - 1] = "7";
    // A leading zero does not help a five-character code: "00001" is refused like "12345".
    codes[0] = "00001";
    EXPECT_FALSE(r.setCodes(codes));
    // The refused calls above left the record equal to the copy taken before them.
    EXPECT_EQ(r, before);
    EXPECT_EQ(r.tekkyoRitu(), "0.8 ");
    // setSekisanYousiki takes a bool and writes '1' for true at byte 121.
    r.setSekisanYousiki(true);
    EXPECT_EQ(r.byte(121), '1');
}

TEST(SetteiFile, FailedRewriteKeepsTheOldFile) {
    TempDir dir;
    auto path = dir / "s.ett";
    std::filesystem::create_directory(path); // nothing can be renamed over a folder
    std::string err;
    // The write fails, reports a non-empty error text, and leaves the directory standing where the
    // file would go.
    EXPECT_FALSE(writeSetteiFile(path, SetteiRecord(), &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}
