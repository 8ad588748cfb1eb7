/*
 * Reads and writes the estimate file as a sequence of archive values: an int32 row count, then the
 * 18 cover strings in stored order, then each row as a string. While reading, every archive
 * failure becomes one KivFileError, and data after the last counted row is measured rather than
 * rejected. Around this sit the row checks the document uses: IsDamagedFreeRow on each row read,
 * FindKivKeyFaults for item and row-number keys, and the reshaping of FitKivRow and the two
 * old-layout conversions. KivBackupPath derives a backup name from a path and the mode's
 * extension.
 */
#include "estimate/KivFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "platform/archive/Archive.h"
#include "platform/text/Number.h"

namespace {

// The cover total (element 18) is stored fourth, after elements 1-3.
constexpr int kStoredOrder[kKivHyousiCount] = {0, 1, 2, 17, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
// A row or a cover string is never near this long; a longer length means a damaged file.
constexpr std::size_t kMaxStoredString = 16 * 1024;

} // namespace

KivFileContent ReadKivFile(std::string_view bytes) {
    KivFileContent c;
    try {
        // The reader is given kMaxStoredString as its string-length limit. Any ArchiveError it
        // throws below is caught at the end and reported as one damaged-file message.
        kiv::archive::ArchiveReader in(bytes, kMaxStoredString);
        std::int32_t n = in.readInt32();
        // The count is stored before the cover strings, so it is checked first. 0 rows is a valid
        // file; a negative count or one above kKivFileMaxRows fails before any cover string is
        // read.
        if (n < 0 || n > kKivFileMaxRows)
            throw KivFileError("行数が正しくありません（" + std::to_string(n) + "行）。");
        // kStoredOrder maps stored position to element index. The fourth string read lands in
        // hyousi[17], and the fifth lands in hyousi[3].
        for (int i : kStoredOrder)
            c.hyousi[static_cast<std::size_t>(i)] = in.readString();
        // Every row takes at least its one-byte length prefix: a count beyond what remains is a
        // damaged file, checked before any memory is set aside for it.
        if (static_cast<std::size_t>(n) > in.remaining())
            throw KivFileError("ファイルが途中で切れています。");
        c.rows.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            c.rows.push_back(in.readString());
            // A damaged row is only counted; it stays in rows, in its stored place.
            if (IsDamagedFreeRow(c.rows.back()))
                ++c.damagedRows;
        }
        // Anything after the n-th row is left unread, but its size is kept, which makes
        // partlyRead() true.
        c.unreadBytes = in.unreadTail();
    } catch (const kiv::archive::ArchiveError&) {
        throw KivFileError("ファイルが壊れているか、途中で切れています。");
    }
    return c;
}

bool IsDamagedFreeRow(std::string_view row) {
    // A row whose first 4 bytes parse to a positive item is a placed row and never damaged.
    // Otherwise only bytes from offset 8 on count: a row of 8 bytes or fewer, or one with only
    // blanks and NULs past byte 8, is an ordinary free row.
    if (kiv::text::parseInt(row.substr(0, 4)) > 0)
        return false;
    return row.size() > 8 && row.find_first_not_of(std::string_view(" \0", 2), 8) != std::string_view::npos;
}

std::string KivPartlyReadText(const std::string& path) {
    return "「" + path + "」は一部を読み込めませんでした。ファイルが壊れているか、別のプログラムで"
           "書かれたおそれがあります。";
}

std::string KivPartlyReadMessage(const std::string& path) { return KivPartlyReadText(path) + "読み込めた部分だけを開きます。"; }

std::string WriteKivFile(const std::array<std::string, kKivHyousiCount>& hyousi,
                         const std::vector<std::string>& rows) {
    // The views borrow the strings of rows for the length of the call, so both overloads write
    // through the span version.
    std::vector<std::string_view> views(rows.begin(), rows.end());
    return WriteKivFile(hyousi, std::span<const std::string_view>(views));
}

std::string WriteKivFile(const std::array<std::string, kKivHyousiCount>& hyousi,
                         std::span<const std::string_view> rows) {
    kiv::archive::ArchiveWriter out;
    // This is the same layout ReadKivFile expects: count first, covers in kStoredOrder, rows
    // unchanged. A written file therefore reads back to the same hyousi and rows.
    out.writeInt32(static_cast<std::int32_t>(rows.size()));
    for (int i : kStoredOrder)
        out.writeString(hyousi[static_cast<std::size_t>(i)]);
    for (const auto& r : rows)
        out.writeString(r);
    return out.take();
}

std::vector<KivKeyFault> FindKivKeyFaults(std::span<const std::string_view> rows) {
    std::map<int, int> counted;                  // rows of each item so far
    std::set<std::pair<int, int>> keys;
    std::map<int, KivKeyFault> faults;
    for (const std::string_view row : rows) {
        // The min keeps substr inside short rows. A row whose first 4 bytes give no positive item
        // is a free row and is skipped.
        const int item = kiv::text::parseInt(row.substr(0, std::min<std::size_t>(4, row.size())));
        if (item <= 0)
            continue;
        // A row of 4 bytes or less gets row number 0, which never matches an expected number of 1
        // or more, so it always faults its item.
        const int gyou = row.size() > 4 ? kiv::text::parseInt(row.substr(4, std::min<std::size_t>(4, row.size() - 4))) : 0;
        // Example: item 1 has rows numbered 1, 2, 2. The third row expects 3 and finds key (1,2)
        // taken, so the fault is {1, 2, true}. Only an item's first fault is kept, and the map
        // returns faults by ascending item.
        const int expected = ++counted[item];
        const bool twice = !keys.insert({item, gyou}).second;
        if ((twice || gyou != expected) && !faults.count(item))
            faults[item] = {item, gyou, twice};
    }
    std::vector<KivKeyFault> out;
    for (const auto& [item, fault] : faults)
        out.push_back(fault);
    return out;
}

std::string KivKeyFaultText(const KivKeyFault& fault) {
    const std::string item = kiv::text::cformat("%04d", fault.item);
    const std::string gyou = kiv::text::cformat("%04d", fault.gyou);
    if (fault.twice)
        return "項目 " + item + " の " + gyou + "行目が2度あります";
    return "項目 " + item + " の行番号が " + gyou + "行目で順番どおりではありません";
}

std::string FitKivRow(std::string_view row) {
    // The row is cut to kKivRowLength bytes, then blank-padded up to it. For example, a 10-byte
    // row becomes those 10 bytes plus 1390 blanks.
    std::string r(row.substr(0, kKivRowLength));
    r.resize(kKivRowLength, ' ');
    return r;
}

std::string ConvertSetubiRow(std::string_view row) { return FitKivRow(row); }

std::string ConvertDenkiRow(std::string_view row) {
    std::string r(row);
    // A row too short to hold the fields that move is first padded, so nothing is read past it.
    if (r.size() < 264)
        r.resize(264, ' ');
    // The insertion moves old bytes 252 onward to 260 onward. Because of the padding to 264, the
    // row is now at least 272 bytes long, so the replace at 268 stays in range. The old 248-251
    // value is copied to 268-271, and then 248-251 is blanked.
    r.insert(252, 8, ' ');
    r.replace(268, 4, r, 248, 4);
    r.replace(248, 4, 4, ' ');
    return FitKivRow(r);
}

const char* KivExtension(char mode) { return mode == '2' ? ".MES" : ".KIV"; }

std::string KivBackupPath(std::string_view path, char mode) {
    if (path.empty())
        return std::string("BkUp") + KivExtension(mode);
    std::size_t slash = path.find_last_of('/');
    std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    // Example: "a/b.KIV" gives "a/bBkUp.KIV". In "d.v/est" the only dot lies before the file name,
    // so the result is "d.v/estBkUp" plus the mode's extension.
    std::size_t dot = path.find_last_of('.');
    if (dot == std::string_view::npos || dot < nameStart)
        return std::string(path) + "BkUp" + KivExtension(mode);
    std::string r(path);
    r.insert(dot, "BkUp");
    return r;
}
