#pragma once
// A settings or labour file that can serve, chosen during work (設定ﾌｧｲﾙ選択, 労務単価ﾌｧｲﾙ選択,
// or the lines 労務単価登録 registered). Every open document that an unusable file held back
// (its figures kept as its file held them) takes the file and is computed at once, and counts as
// changed, so the next save writes the computed figures and closing asks first: no document is
// left with the screen and its file in between. A document whose own file serves keeps it, as it
// keeps the file it read when it was opened.
#include <filesystem>
#include <functional>

class CKivDoc;
class RoumuList;
struct SetteiRecord;

struct UsableFile {
    std::filesystem::path path;
    const SetteiRecord* settei = nullptr;   // a settings file, or
    const RoumuList* roumu = nullptr;       // a labour file
};

// The masters and the totals take the file through the hooks their subsystems fill (a test
// without them leaves them empty).
enum class HeldBackKind { Masters, Totals };
void SetHeldBackTaker(HeldBackKind kind, std::function<void(const UsableFile&)> taker);

// Every open estimate but `chosenIn` (whose command took the file and computes it itself), then
// every master and totals document that was held back, takes `file` and is computed.
void TakeUsableFileWhereHeldBack(const UsableFile& file, const CKivDoc* chosenIn);

// Whether `doc` is held back by what `file` would mend: settings that cannot serve, for a
// settings file; a labour list that gives no price, for a labour file.
bool HeldBackBy(const CKivDoc& doc, const UsableFile& file);
