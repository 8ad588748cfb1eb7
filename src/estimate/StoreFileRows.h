#pragma once
// The rows a document's file takes from its row store, for the estimate and the master alike.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class GyouStore;

// The store's rows in pool order, the current group's as its work area holds them (a backup
// taken between two edits has the latest rows without touching the pool), the free rows left
// out: the file holds exactly the document's rows, every one keyed. `padded` keeps the copies of
// work rows shorter than a row that the answer points into.
std::vector<std::string_view> StoreFileRows(const GyouStore& store, std::deque<std::string>& padded);
