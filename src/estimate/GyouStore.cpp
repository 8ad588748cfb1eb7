#include "estimate/GyouStore.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "platform/text/Number.h"

GyouStore::GyouStore(const GyouStoreLimits& limits)
    : m_Limits(limits),
      m_GyouKoumokuNo(static_cast<std::size_t>(limits.indexSize), 0),
      m_GyouBuildBuf(GyouRecord::blankRow()),
      m_Gyou(static_cast<std::size_t>(limits.poolSlots)),
      m_KoumokuGyou(kWorkSlots),
      m_UndoEnd(static_cast<std::size_t>(limits.poolSlots), 0) {
    m_GyouId.resize(static_cast<std::size_t>(limits.poolSlots));
    m_WorkId.resize(kWorkSlots);
    m_UndoGyouId.resize(static_cast<std::size_t>(limits.poolSlots));
    for (RowId& id : m_GyouId)
        id = NewRowId();
    for (RowId& id : m_WorkId)
        id = NewRowId();
    liveStores().push_back(this);
}

GyouStore::~GyouStore() { std::erase(liveStores(), this); }

std::vector<const GyouStore*>& GyouStore::liveStores() {
    static std::vector<const GyouStore*> stores;
    return stores;
}

bool GyouStore::IsLive(const GyouStore* store) {
    const std::vector<const GyouStore*>& stores = liveStores();
    return std::find(stores.begin(), stores.end(), store) != stores.end();
}

int GyouStore::IndexEntryOf(const std::string& row) {
    return std::max(0, kiv::text::parseInt(std::string_view(row).substr(0, 4)));
}

std::span<const int> GyouStore::KoumokuSlots(int group) const {
    if (group < 0 || group >= kListedGroups) {
        m_UnlistedSlots.clear();
        for (int j = 0; j < m_PoolGyouCount; ++j)
            if (m_GyouKoumokuNo[static_cast<std::size_t>(j)] == group)
                m_UnlistedSlots.push_back(j);
        return m_UnlistedSlots;
    }
    if (m_GroupSlotsStale) {
        m_GroupSlots.resize(static_cast<std::size_t>(kListedGroups));
        for (auto& slots : m_GroupSlots)
            slots.clear();
        for (int j = 0; j < m_PoolGyouCount; ++j) {
            const int g = m_GyouKoumokuNo[static_cast<std::size_t>(j)];
            if (g >= 0 && g < kListedGroups)
                m_GroupSlots[static_cast<std::size_t>(g)].push_back(j);
        }
        m_GroupSlotsStale = false;
    }
    return m_GroupSlots[static_cast<std::size_t>(group)];
}

void GyouStore::MoveSlotInGroupSlots(int slot, int from, int to) {
    if (m_GroupSlotsStale)
        return;
    if (from >= 0 && from < kListedGroups) {
        auto& slots = m_GroupSlots[static_cast<std::size_t>(from)];
        const auto at = std::lower_bound(slots.begin(), slots.end(), slot);
        if (at != slots.end() && *at == slot)
            slots.erase(at);
    }
    if (to >= 0 && to < kListedGroups) {
        auto& slots = m_GroupSlots[static_cast<std::size_t>(to)];
        slots.insert(std::lower_bound(slots.begin(), slots.end(), slot), slot);
    }
}

void GyouStore::RebuildGyouIndex() {
    m_GroupSlotsStale = true;
    m_KoumokuCount = 0;
    const int cleared = std::min(m_Limits.indexSize, m_Limits.gyouMax + 1);
    std::fill(m_GyouKoumokuNo.begin(), m_GyouKoumokuNo.begin() + cleared, 0);
    int n = std::clamp(m_PoolGyouCount, 0, m_Limits.poolSlots);
    if (n > m_Limits.gyouMax) {
        n = m_Limits.gyouMax;
        KivMessage(m_Limits.poolTruncatedMessage);
    }
    m_PoolGyouCount = n;
    for (int i = 0; i < n; ++i) {
        const int entry = IndexEntryOf(m_Gyou[static_cast<std::size_t>(i)]);
        m_GyouKoumokuNo[static_cast<std::size_t>(i)] = entry;
        m_KoumokuCount = std::max(m_KoumokuCount, entry);
    }
    if (m_KoumokuCount == 0) {
        // No group at all: a fresh row 1 of group 1 in slot 0, counted even when no row was kept.
        m_KoumokuCount = 1;
        m_GyouKoumokuNo[0] = 1;
        m_CurGyou[0] = 1;
        CreateFirstGyou();
        m_PoolGyouCount = std::max(m_PoolGyouCount, 1);
    }
}

bool GyouStore::LoadKoumokuGyou() {
    m_CurKoumoku[0] = std::clamp(m_CurKoumoku[0], 1, m_Limits.koumokuMax);
    const int group = m_CurKoumoku[0];
    m_GyouCount = 0;
    m_CurGyou[0] = 1;
    m_LoadedKoumoku = group;
    ClearKoumokuGyou();
    for (const int j : KoumokuSlots(group)) {
        if (m_GyouCount >= kWorkSlots)
            break;
        m_WorkId[static_cast<std::size_t>(m_GyouCount)] = m_GyouId[static_cast<std::size_t>(j)];
        m_KoumokuGyou[static_cast<std::size_t>(m_GyouCount++)] = m_Gyou[static_cast<std::size_t>(j)];
    }
    // The places after the group's rows name no row of another group: a row counted there later
    // (added at the end) is a new one.
    for (int k = m_GyouCount; k < m_WorkIdsUsed; ++k)
        m_WorkId[static_cast<std::size_t>(k)] = NewRowId();
    m_WorkIdsUsed = m_GyouCount;
    NoteWorkGyouUsed(m_GyouCount);
    if (m_GyouCount > 0)
        return true;
    m_GyouCount = 1;
    m_CurGyou[0] = 1;
    NewKoumokuGyou();
    m_WorkId[0] = NewRowId();
    return AddGyou();
}

bool GyouStore::StoreKoumokuGyou() {
    const int group = m_CurKoumoku[0];
    if (group < 1)
        return true;
    {
        int k = 0;
        for (const int j : KoumokuSlots(group)) {
            (void)j;
            if (k >= kWorkSlots)
                break;
            const int entry = IndexEntryOf(m_KoumokuGyou[static_cast<std::size_t>(k++)]);
            if (entry != 0 && entry != group) {
                // Another group's rows in the work area: storing them would overwrite this
                // group's rows and put that group's keys in the pool twice. The pool keeps what
                // it holds; the work area is this group's rows again.
                const int cur = m_CurGyou[0], top = m_TopGyou[0];
                LoadKoumokuGyou();
                m_CurGyou[0] = std::clamp(cur, 1, m_GyouCount + 1);
                m_TopGyou[0] = std::clamp(top, 0, m_CurGyou[0] - 1);
                m_ScreenGyou[0] = m_CurGyou[0] - m_TopGyou[0];
                OnStoreRefused(group, k, entry);
                return false;
            }
        }
    }
    int k = 0;
    std::vector<int> freed;
    for (const int j : KoumokuSlots(group)) {
        if (k >= kWorkSlots)
            break;
        std::string& slot = m_Gyou[static_cast<std::size_t>(j)];
        m_GyouId[static_cast<std::size_t>(j)] = m_WorkId[static_cast<std::size_t>(k)];
        slot = m_KoumokuGyou[static_cast<std::size_t>(k++)];
        GyouRecord::padLength(slot);
        if (IndexEntryOf(slot) == 0) {
            freed.push_back(j);
            m_GyouId[static_cast<std::size_t>(j)] = NewRowId();
        }
    }
    // The group's slot list is walked above; the freed slots leave it only now.
    for (const int j : freed) {
        m_GyouKoumokuNo[static_cast<std::size_t>(j)] = 0;
        MoveSlotInGroupSlots(j, group, 0);
    }
    return true;
}

int GyouStore::FindFreeSlot() const {
    const int used = std::min(m_PoolGyouCount, m_Limits.gyouMax);
    const std::span<const int> free = KoumokuSlots(0);
    if (!free.empty() && free.front() < used)
        return free.front();
    return m_PoolGyouCount < m_Limits.gyouMax ? m_PoolGyouCount : -1;
}

bool GyouStore::AddGyou() {
    if (m_GyouCount >= m_Limits.koumokuGyouMax) {
        KivMessage(m_Limits.koumokuFullMessage);
        return false;
    }
    const int slot = FindFreeSlot();
    if (slot < 0) {
        KivMessage(m_Limits.poolFullMessage);
        return false;
    }
    Changed();
    const int group = m_CurKoumoku[0];
    // A slot at the end was in no group's list; a reused one was a free slot.
    const int from = slot < m_PoolGyouCount ? 0 : -1;
    m_GyouKoumokuNo[static_cast<std::size_t>(slot)] = group;
    m_GyouId[static_cast<std::size_t>(slot)] = NewRowId();
    m_Gyou[static_cast<std::size_t>(slot)].assign(GyouRecord::Length, ' ');
    if (slot == m_PoolGyouCount)
        ++m_PoolGyouCount;
    MoveSlotInGroupSlots(slot, from, group);
    return true;
}

void GyouStore::GetCurrentGyou(std::string& out) const {
    const int r = m_CurGyou[0];
    if (r >= 1 && r <= kWorkSlots)
        out = m_KoumokuGyou[static_cast<std::size_t>(r - 1)];
    else
        out.clear();
    GyouRecord::padLength(out);
}

bool GyouStore::CurrentGyouStartsWith(std::string_view row) const {
    const int r = m_CurGyou[0];
    const std::string_view work =
        r >= 1 && r <= kWorkSlots ? std::string_view(m_KoumokuGyou[static_cast<std::size_t>(r - 1)]) : std::string_view();
    // GetCurrentGyou pads the work row with blanks to the row length.
    if (row.size() > std::max(work.size(), static_cast<std::size_t>(GyouRecord::Length)))
        return false;
    const std::size_t own = std::min(work.size(), row.size());
    return work.substr(0, own) == row.substr(0, own) && row.find_first_not_of(' ', own) == std::string_view::npos;
}

bool GyouStore::SetCurrentGyou(const std::string& row) {
    const int r = m_CurGyou[0];
    if (r < 1 || r > kWorkSlots)
        return false;
    NoteWorkGyouUsed(r);
    Changed();
    std::string& work = m_KoumokuGyou[static_cast<std::size_t>(r - 1)];
    work = row;
    GyouRecord::padLength(work);
    OnGyouChanged();
    return true;
}

void GyouStore::CopyGyouToUndo() {
    std::size_t bytes = 0;
    for (const std::string& row : m_Gyou)
        bytes += row.size();
    m_UndoBytes.reserve(bytes);
    std::size_t end = 0;
    for (std::size_t j = 0; j < m_Gyou.size(); ++j) {
        const std::string& row = m_Gyou[j];
        if (!row.empty())
            std::memcpy(m_UndoBytes.data() + end, row.data(), row.size());
        end += row.size();
        m_UndoEnd[j] = end;
    }
    m_UndoGyouId = m_GyouId;
    ++m_UndoCopies;
    SealUndo();
}

namespace {

// A four-byte key number: blanks then digits read at once (every key the program writes),
// anything else as the number parser reads it.
int keyNumber(std::string_view field) {
    int value = 0;
    std::size_t k = 0;
    while (k < field.size() && field[k] == ' ')
        ++k;
    if (k == field.size())
        return kiv::text::parseInt(field);
    for (; k < field.size(); ++k) {
        if (field[k] < '0' || field[k] > '9')
            return kiv::text::parseInt(field);
        value = value * 10 + (field[k] - '0');
    }
    return value;
}

// The (group, row) a row's key names; group 0 for a free row.
std::pair<int, int> KeyOf(const std::string& row) {
    if (row.size() < 8)
        return {0, 0};
    return {std::max(0, keyNumber(std::string_view(row).substr(0, 4))), keyNumber(std::string_view(row).substr(4, 4))};
}

} // namespace

void GyouStore::RestoreGyouFromUndo() {
    Changed();
    // Where each row that the copy may not hold stands before the copy comes back (the loaded
    // group as the work area holds it): a row the copy does not hold (one the undone command made)
    // names the row that stands in its place afterwards, or the row after the last of its group.
    // A pool slot that the copy gives back with the same identity gets that same row back (an
    // identity is never given to two rows): only the slots the command changed are looked at.
    std::vector<std::tuple<RowId, int, int>> before;
    // (The counts are the copy's already: the work rows are taken by their keys.)
    for (int k = 1; k <= m_WorkIdsUsed && m_LoadedKoumoku > 0; ++k)
        if (KeyOf(m_KoumokuGyou[static_cast<std::size_t>(k - 1)]).first == m_LoadedKoumoku)
            before.emplace_back(m_WorkId[static_cast<std::size_t>(k - 1)], m_LoadedKoumoku, k);
    for (std::size_t j = 0; j < m_Gyou.size(); ++j) {
        if (m_GyouId[j] == m_UndoGyouId[j])
            continue;
        const auto [group, gyou] = KeyOf(m_Gyou[j]);
        if (group > 0 && group != m_LoadedKoumoku)
            before.emplace_back(m_GyouId[j], group, gyou);
    }
    // The rows come back with their identities: a window on a row the undone command deleted
    // stands on it again, one on a row it moved follows it back. The work area holds the rows
    // as they were until its group is loaded again.
    // Each row is written back into its own slot's room.
    for (std::size_t j = 0; j < m_Gyou.size(); ++j)
        m_Gyou[j].assign(UndoGyou(static_cast<int>(j)));
    m_GyouId = m_UndoGyouId;
    m_LoadedKoumoku = 0;
    NoteRowsGone(before);
}

void GyouStore::NoteRowsGone(const std::vector<std::tuple<RowId, int, int>>& before) {
    if (before.empty())
        return;
    // One pass over the copy: which of those rows it holds, and for the groups they stood in the
    // row at each place and the last row (the slot index is the copy's already; the keys say the
    // places).
    std::vector<RowId> ids;
    std::vector<int> groups;
    for (const auto& [id, group, gyou] : before) {
        ids.push_back(id);
        groups.push_back(group);
    }
    std::sort(ids.begin(), ids.end());
    std::sort(groups.begin(), groups.end());
    groups.erase(std::unique(groups.begin(), groups.end()), groups.end());
    std::vector<RowId> held;
    // The places the rows stood at, with the row found there now (sorted by place); and each
    // group's last row (by the groups' order). Only those are kept: a conversion drops rows from
    // every item of the estimate.
    struct At {
        std::pair<int, int> place;
        RowId id = 0;
        bool found = false;
        bool operator<(const At& o) const { return place < o.place; }
    };
    std::vector<At> places;
    places.reserve(before.size());
    for (const auto& [id, group, gyou] : before)
        places.push_back({{group, gyou}});
    std::sort(places.begin(), places.end());
    std::vector<std::pair<int, RowId>> lastOf(groups.size(), {0, 0});
    std::vector<char> hasLast(groups.size(), 0);
    for (int j = 0; j < m_PoolGyouCount; ++j) {
        const RowId id = m_GyouId[static_cast<std::size_t>(j)];
        if (std::binary_search(ids.begin(), ids.end(), id))
            held.push_back(id);
        const auto group = std::lower_bound(groups.begin(), groups.end(), KoumokuOfSlot(j));
        if (group == groups.end() || *group != KoumokuOfSlot(j))
            continue;
        const auto key = KeyOf(m_Gyou[static_cast<std::size_t>(j)]);
        if (key.first <= 0)
            continue;
        if (auto at = std::lower_bound(places.begin(), places.end(), At{key}); at != places.end() && at->place == key)
            for (; at != places.end() && at->place == key; ++at) {
                at->id = id;
                at->found = true;
            }
        // The last row of the group its key names (as the map of keys took it).
        const auto keyed = std::lower_bound(groups.begin(), groups.end(), key.first);
        if (keyed == groups.end() || *keyed != key.first)
            continue;
        const auto g = static_cast<std::size_t>(keyed - groups.begin());
        hasLast[g] = 1;
        if (key.second >= lastOf[g].first)
            lastOf[g] = {key.second, id};
    }
    std::sort(held.begin(), held.end());
    for (const auto& [id, group, gyou] : before) {
        if (std::binary_search(held.begin(), held.end(), id))
            continue;
        const auto at = std::lower_bound(places.begin(), places.end(), At{{group, gyou}});
        const auto g = static_cast<std::size_t>(std::lower_bound(groups.begin(), groups.end(), group) - groups.begin());
        if (at != places.end() && at->place == std::pair{group, gyou} && at->found)
            m_Gone[id] = {at->id, 0};
        else if (hasLast[g])
            m_Gone[id] = {lastOf[g].second, 1};
    }
}

void GyouStore::ClearKoumokuGyou() {
    // Only the rows written since the last clearing can hold anything.
    for (int k = 0; k < m_WorkGyouUsed; ++k)
        m_KoumokuGyou[static_cast<std::size_t>(k)].clear();
    m_WorkGyouUsed = 0;
}

void GyouStore::StartBlank() {
    m_PoolGyouCount = 1;
    m_GroupSlotsStale = true;
    ClearGyou();
    m_CurKoumoku[0] = 1;
    m_CurGyou[0] = 1;
    m_ScreenGyou[0] = 1;
    m_GyouCount = 1;
}

void GyouStore::ClearGyou() {
    Changed();
    for (auto& row : m_Gyou)
        row.clear();
    // Rows of another document or another start: no window's row is among them.
    for (RowId& id : m_GyouId)
        id = NewRowId();
    m_Gone.clear();
}

void GyouStore::ClearUndoGyou() { std::fill(m_UndoEnd.begin(), m_UndoEnd.end(), 0); }

bool GyouStore::HasRoomForKoumoku() {
    if (m_KoumokuCount >= m_Limits.koumokuMax || FindFreeSlot() < 0) {
        KivMessage(m_Limits.poolFullMessage);
        return false;
    }
    return true;
}

GyouStore::Place GyouStore::PlaceOfRow(RowId id, bool afterLast) const {
    // A successor with an offset stands for the row after the last of its row's group: rows
    // added at the group's end since come before that place.
    const auto at = [&](int group, int gyou, int count, bool gone) -> Place {
        return {group, afterLast ? count + 1 : gyou, true, gone};
    };
    // A chain of successors ends at a row in the store; the bound only guards against a cycle.
    for (int hop = 0; hop < 1000 && id != 0; ++hop) {
        const bool gone = hop > 0;
        for (int k = 1; k <= m_GyouCount && k <= kWorkSlots && m_LoadedKoumoku > 0; ++k)
            if (m_WorkId[static_cast<std::size_t>(k - 1)] == id)
                return at(m_LoadedKoumoku, k, m_GyouCount, gone);
        for (int j = 0; j < m_PoolGyouCount; ++j) {
            const int group = m_GyouKoumokuNo[static_cast<std::size_t>(j)];
            if (group < 1 || group == m_LoadedKoumoku || m_GyouId[static_cast<std::size_t>(j)] != id)
                continue;
            const std::span<const int> slots = KoumokuSlots(group);
            const auto it = std::find(slots.begin(), slots.end(), j);
            if (it != slots.end())
                return at(group, static_cast<int>(it - slots.begin()) + 1, static_cast<int>(slots.size()), gone);
        }
        const auto next = m_Gone.find(id);
        if (next == m_Gone.end())
            break;
        afterLast = next->second.Offset >= 0 && (afterLast || next->second.Offset > 0);
        id = next->second.Row;
    }
    return {};
}

void GyouStore::AdoptRowId(int gyou, RowId id) {
    if (gyou < 1 || gyou > m_GyouCount || id == 0)
        return;
    if (const Place p = PlaceOfRow(id); p.Found && !p.Gone)
        return;
    m_WorkId[static_cast<std::size_t>(gyou - 1)] = id;
    m_Gone.erase(id);
}

void GyouStore::NoteGyouInserted(int at) {
    if (at < 1 || at > kWorkSlots)
        return;
    // Only the places that may name a row move; the one past them holds a new identity.
    const int end = std::min(kWorkSlots, std::max(m_WorkIdsUsed, at) + 1);
    RotateWork(m_WorkId, end, at);
    m_WorkId[static_cast<std::size_t>(at - 1)] = NewRowId();
    m_WorkIdsUsed = end;
}

void GyouStore::NoteGyouDeleted(int at) {
    if (at < 1 || at > kWorkSlots)
        return;
    const RowId gone = m_WorkId[static_cast<std::size_t>(at - 1)];
    const int end = std::min(kWorkSlots, std::max(m_WorkIdsUsed, at));
    RotateWork(m_WorkId, at, end);
    m_WorkId[static_cast<std::size_t>(end - 1)] = NewRowId();
    // The row that took its place: the next one, or for the last row the row after the last
    // (named by the row before it; the count is still the group's before the deletion).
    if (at < m_GyouCount)
        m_Gone[gone] = {m_WorkId[static_cast<std::size_t>(at - 1)], 0};
    else if (at >= 2)
        m_Gone[gone] = {m_WorkId[static_cast<std::size_t>(at - 2)], 1};
}

void GyouStore::NoteGyouMoved(int from, int to) {
    if (from < 1 || to < 1 || from > kWorkSlots || to > kWorkSlots)
        return;
    RotateWork(m_WorkId, from, to);
    m_WorkIdsUsed = std::max({m_WorkIdsUsed, from, to});
}

void GyouStore::RekeyKoumokuFrom(int from, int delta) {
    // Rows of a group in pool order are its rows 1, 2, ...: each gets its place as row number.
    std::vector<int> place(static_cast<std::size_t>(m_Limits.koumokuMax) + 1, 0);
    for (int j = 0; j < m_PoolGyouCount; ++j) {
        const int group = m_GyouKoumokuNo[static_cast<std::size_t>(j)];
        if (group < from || group > m_Limits.koumokuMax)
            continue;
        const int row = ++place[static_cast<std::size_t>(group)];
        GyouRecord::writeKey(m_Gyou[static_cast<std::size_t>(j)], group + delta, row);
    }
}

bool GyouStore::InsertKoumoku() {
    if (!HasRoomForKoumoku())
        return false;
    Changed();
    const int c = std::clamp(m_CurKoumoku[0], 1, m_Limits.koumokuMax);
    RekeyKoumokuFrom(c, +1);
    RebuildGyouIndex();
    m_CurKoumoku[0] = c;
    LoadKoumokuGyou();
    StoreKoumokuGyou();
    return true;
}

void GyouStore::DeleteKoumoku() {
    Changed();
    const int c = std::clamp(m_CurKoumoku[0], 1, m_Limits.koumokuMax);
    std::vector<RowId> gone;
    if (m_LoadedKoumoku == c)
        gone.assign(m_WorkId.begin(), m_WorkId.begin() + std::clamp(m_GyouCount, 0, kWorkSlots));
    for (int j = 0; j < m_PoolGyouCount; ++j)
        if (m_GyouKoumokuNo[static_cast<std::size_t>(j)] == c) {
            m_Gyou[static_cast<std::size_t>(j)].assign(GyouRecord::Length, ' ');
            m_GyouKoumokuNo[static_cast<std::size_t>(j)] = 0;
            gone.push_back(m_GyouId[static_cast<std::size_t>(j)]);
            m_GyouId[static_cast<std::size_t>(j)] = NewRowId();
        }
    m_GroupSlotsStale = true;
    RekeyKoumokuFrom(c + 1, -1);
    RebuildGyouIndex();
    m_CurKoumoku[0] = std::min(c, m_KoumokuCount);
    LoadKoumokuGyou();
    // A window on the deleted group stands where the deleting one does: row 1 of the group
    // that took the number, even for a window that stood after the last row of the deleted one.
    for (const RowId id : gone)
        m_Gone[id] = {m_WorkId[0], -1};
}

bool GyouStore::FormatGyouKey() {
    const int group = m_CurKoumoku[0];
    const int row = m_CurGyou[0];
    GyouRecord::padLength(m_GyouBuildBuf);
    return GyouRecord::writeKey(m_GyouBuildBuf, group, row);
}

void GyouStore::ClearGyouBuffer() { m_GyouBuildBuf.assign(GyouRecord::Length, ' '); }

bool GyouStore::SetCurrentGyouKeyed(const std::string& row) {
    m_GyouBuildBuf = row;
    FormatGyouKey();
    return SetCurrentGyou(m_GyouBuildBuf);
}

void GyouStore::CreateFirstGyou() {
    // Always group 1: the index counts this row as group 1 whatever group was current.
    ClearGyouBuffer();
    GyouRecord::writeKey(m_GyouBuildBuf, 1, 1);
    m_GyouBuildBuf.replace(kHokyuuPos, GyouRecord::DefaultHokyuu.size(), GyouRecord::DefaultHokyuu);
    m_Gyou[0] = m_GyouBuildBuf;
}

void GyouStore::NewKoumokuGyou() {
    ClearGyouBuffer();
    FormatGyouKey();
    m_GyouBuildBuf.replace(kHokyuuPos, GyouRecord::DefaultHokyuu.size(), GyouRecord::DefaultHokyuu);
    NoteWorkGyouUsed(1);
    m_KoumokuGyou[0] = m_GyouBuildBuf;
}
