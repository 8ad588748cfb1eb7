/*
 * Implements the labour-price list's lookups and editing steps. byNumber turns a 1-based
 * registration number into a list position, and priced narrows that to lines whose labour unit
 * price 1 is not blank. The free functions check a row's three labour numbers against either test,
 * then scan every pooled row for the first failure. Each editing step returns a RoumuEdit, and
 * add, addAtItsNumber and insert consult refuseWhenFull before changing anything.
 */
#include "estimate/RoumuList.h"

#include "estimate/GyouRecord.h"
#include "estimate/GyouStore.h"
#include "platform/text/Number.h"

RoumuList::RoumuList(std::vector<RoumuRecord> lines) : m_Lines(std::move(lines)) {
    // A read list keeps up to 100 lines, one more than editing allows, so a list read at 100 lines
    // refuses every add and insert.
    if (m_Lines.size() > MaxLines)
        m_Lines.resize(MaxLines);
}

const RoumuRecord* RoumuList::byNumber(int n) const {
    // The not-serving check comes first, so a cut-short list gives nothing even for lines it
    // holds. With 2 lines, n = 3 and n = 0 both give null.
    if (m_NotServing || n < 1 || static_cast<std::size_t>(n) > m_Lines.size())
        return nullptr;
    // Registration number 1 is index 0.
    return &m_Lines[static_cast<std::size_t>(n) - 1];
}

const RoumuRecord* RoumuList::priced(int n) const {
    const RoumuRecord* line = byNumber(n);
    // A price field of blanks only counts as no price, the same as a missing line.
    if (!line || kiv::text::trimBlanks(line->fields().RoumuTanka1).empty())
        return nullptr;
    return line;
}

namespace {

template <typename Gives>
int firstNotGiven(std::string_view row, Gives gives) {
    // The fields are checked in this order, so the answer is the earliest failing number of the
    // row.
    for (int field : {GyouRecord::Roumu1No, GyouRecord::Roumu2No, GyouRecord::Roumu3No}) {
        const int no = GyouRecord::toInt(row, field);
        // Numbers below 1 name no labour line and are skipped. For example, Roumu1No 0 and
        // Roumu2No 5 against a 4-line list give 5.
        if (no >= 1 && !gives(no))
            return no;
    }
    // 0 also covers a row that names no labour line at all.
    return 0;
}

} // namespace

int unpricedRoumuNo(const RoumuList& list, std::string_view row) {
    return firstNotGiven(row, [&](int no) { return list.byNumber(no) != nullptr; });
}

int noPriceRoumuNo(const RoumuList& list, std::string_view row) {
    return firstNotGiven(row, [&](int no) { return list.priced(no) != nullptr; });
}

int unpricedRoumuNo(const RoumuList& list, const GyouStore& rows) {
    // Rows are scanned in pool order, and the first row with a failing number ends the scan.
    for (const std::string& row : rows.PoolRows())
        if (const int no = unpricedRoumuNo(list, row))
            return no;
    return 0;
}

int noPriceRoumuNo(const RoumuList& list, const GyouStore& rows) {
    for (const std::string& row : rows.PoolRows())
        if (const int no = noPriceRoumuNo(list, row))
            return no;
    return 0;
}

std::string roumuListFullMessage() {
    // Built from MaxRegistered, so the message names 99.
    return "労務単価は" + std::to_string(RoumuList::MaxRegistered) + "件までしか登録できません。";
}

RoumuEdit RoumuList::refuseWhenFull() const {
    RoumuEdit e;
    // Compared with MaxRegistered rather than MaxLines: 99 lines, and also a read list of 100,
    // refuse.
    if (m_Lines.size() >= MaxRegistered)
        e.message = roumuListFullMessage();
    return e;
}

RoumuEdit RoumuList::correct(std::optional<std::size_t> selected, const RoumuRecord& line) {
    RoumuEdit e;
    // An empty selection or an index past the end leaves the list as it is. The returned selection
    // is never set.
    if (isLine(selected)) {
        m_Lines[*selected] = line;
        e.changed = true;
    }
    return e;
}

RoumuEdit RoumuList::add(const RoumuRecord& line) {
    RoumuEdit e = refuseWhenFull();
    if (!e.message.empty())
        return e;
    m_Lines.push_back(line);
    e.changed = true;
    return e;
}

RoumuEdit RoumuList::addAtItsNumber(const RoumuRecord& line) {
    const int no = kiv::text::parseInt(line.fields().No);
    // A NO that reads below 1 goes to add, which keeps the full-list check.
    if (no < 1)
        return add(line);
    RoumuEdit e;
    // With 5 lines, NO 3 names an existing line and is refused with the reason.
    if (static_cast<std::size_t>(no) <= m_Lines.size()) {
        e.message = "登録番号" + std::to_string(no) + "の行はすでにあります。変えるときはその行を選んで訂正してください。";
        return e;
    }
    e = refuseWhenFull();
    // A NO past MaxRegistered returns with nothing changed.
    if (!e.message.empty() || static_cast<std::size_t>(no) > MaxRegistered)
        return e;
    while (m_Lines.size() + 1 < static_cast<std::size_t>(no))
        m_Lines.emplace_back();
    m_Lines.push_back(line);
    e.changed = true;
    return e;
}

RoumuEdit RoumuList::insert(std::optional<std::size_t> selected, const RoumuRecord& line) {
    RoumuEdit e = refuseWhenFull();
    if (!e.message.empty())
        return e;
    if (isLine(selected)) {
        // Every later line moves up one position, and so its registration number rises by one.
        m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(*selected), line);
        // The selected index now holds the new line.
        e.selection = selected;
    } else {
        m_Lines.push_back(line);
    }
    e.changed = true;
    return e;
}

RoumuEdit RoumuList::remove(std::optional<std::size_t> selected) {
    RoumuEdit e;
    if (isLine(selected)) {
        // Each later line's registration number drops by one.
        m_Lines.erase(m_Lines.begin() + static_cast<std::ptrdiff_t>(*selected));
        e.changed = true;
    }
    return e;
}

int roumuRegistrationNumber(std::optional<std::size_t> selected, std::string_view typedNo) {
    // A selection wins over the typed NO. Index 0 hands back 1.
    if (selected)
        return static_cast<int>(*selected) + 1;
    return kiv::text::parseInt(typedNo);
}
