// The rows a document's file takes from its row store.
#include "estimate/StoreFileRows.h"

#include "estimate/GyouRecord.h"
#include "estimate/GyouStore.h"

std::vector<std::string_view> StoreFileRows(const GyouStore& store, std::deque<std::string>& padded) {
    const int group = store.CurKoumoku();
    std::vector<std::string_view> rows;
    rows.reserve(static_cast<std::size_t>(store.PoolGyouCount()));
    int k = 0;
    for (int j = 0; j < store.PoolGyouCount(); ++j) {
        std::string_view row = store.PoolGyou(j);
        if (group >= 1 && store.KoumokuOfSlot(j) == group && k < GyouStore::kWorkSlots) {
            const std::string& work = store.WorkGyouAt(++k);
            if (work.size() < static_cast<std::size_t>(GyouRecord::Length)) {
                padded.push_back(work);
                GyouRecord::padLength(padded.back());
                row = padded.back();
            } else {
                row = work;
            }
        }
        // A slot that a deleted row or item left free holds no row of the document: a reader
        // would meet a record without a key.
        if (!GyouRecord::isFreeRow(row))
            rows.push_back(row);
    }
    return rows;
}
