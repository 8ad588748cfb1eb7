/*
 * Reads the labour, settings, header and cover-layout reference files into one ReferenceRecords,
 * each on its own, so a failed read leaves only its own record blank and adds a message. locate
 * and note append to the same message list, so a file's location error always comes before its
 * read error. roumuMessage and setteiMessage record where a not-read message landed, so
 * noteUnusableRecords can add what the document keeps to it instead of saying the same file twice.
 * The remaining constants and builders are the texts the master, the totals and the estimate show.
 */
#include "estimate/ReferenceRecords.h"

#include "estimate/LayoutFile.h"
#include "estimate/RoumuFile.h"
#include "estimate/SetteiFile.h"
#include "platform/files/Files.h"

namespace {

// Records the outcome of one read; true when the record was read.
bool note(ReferenceRecords& out, ReferenceFile which, const std::filesystem::path& path, FileState state) {
    // Missing gets the message naming which reference file; any other state but Readable gets one
    // naming the path and the state.
    if (state == FileState::Missing)
        out.messages.push_back(missingReferenceMessage(which));
    else if (state != FileState::Readable)
        out.messages.push_back(notReadMessage(path, state));
    return state == FileState::Readable;
}

// Where the file is; a data folder that could not take the starter's copy is said first.
std::filesystem::path locate(ReferenceRecords& out, ReferenceFile which) {
    std::string error;
    std::filesystem::path path = locateReferenceFile(which, &error);
    if (!error.empty())
        out.messages.push_back(error);
    return path;
}

} // namespace

ReferenceRecords loadRoumuSetteiRecords(std::string_view mode) {
    ReferenceRecords out;

    out.roumuPath = locate(out, ReferenceFile::Roumu);
    RoumuLoad roumu = readRoumuFile(out.roumuPath);
    // Taken before note pushes, so it is the index the not-read message will take: with one locate
    // error already held, size() is 1 and note's message becomes messages[1].
    if (roumu.state != FileState::Readable)
        out.roumuMessage = static_cast<int>(out.messages.size());
    if ((out.roumuRead = note(out, ReferenceFile::Roumu, out.roumuPath, roumu.state))) {
        out.roumu = std::move(roumu.list);
        // A warning such as records past the 100th is only added when the list was read.
        if (!roumu.warning.empty())
            out.messages.push_back(roumu.warning);
    }

    // A mode with no settings file leaves setteiPath empty, setteiRead false and setteiMessage -1.
    if (auto which = setteiReferenceFile(mode)) {
        out.setteiPath = locate(out, *which);
        SetteiLoad settei = readSetteiFile(out.setteiPath);
        if (settei.state != FileState::Readable)
            out.setteiMessage = static_cast<int>(out.messages.size());
        if ((out.setteiRead = note(out, *which, out.setteiPath, settei.state)))
            out.settei = settei.record;
    }
    return out;
}

ReferenceRecords loadReferenceRecords(std::string_view mode) {
    // The labour and settings messages come first; later reads only append, so the stored indices
    // stay valid.
    ReferenceRecords out = loadRoumuSetteiRecords(mode);

    out.hedderPath = locate(out, ReferenceFile::Hedder);
    auto hedder = readHedderFile(out.hedderPath);
    if ((out.hedderRead = note(out, ReferenceFile::Hedder, out.hedderPath, hedder.state)))
        out.hedder = hedder.record;

    out.hyousiPath = locate(out, ReferenceFile::HyousiForm);
    auto hyousi = readHyousiFormFile(out.hyousiPath);
    if ((out.hyousiRead = note(out, ReferenceFile::HyousiForm, out.hyousiPath, hyousi.state)))
        out.hyousiForm = hyousi.record;

    return out;
}

const char* const kKeptComputedRowsMessage =
    "使える設定ファイルを選ぶまで、どの行も計算しません。拾出数量や単価を入力しても積算数量・複合単価・金額は変わらず、"
    "計・諸経費・消費税なども内訳書に保存されている金額のまま残します。";
const char* const kKeptLabourRowsMessage =
    "労務単価を使う行は計算せず、内訳書に保存されている単価と金額のまま残します。";

std::string blankSetteiMessage(const std::filesystem::path& path) {
    return path.string() + "には計算行の演算分類が設定されていません。";
}

std::string emptyRoumuMessage(const std::filesystem::path& path) {
    return path.string() + "には労務単価が登録されていません。";
}

std::string roumuLacksLineMessage(const std::filesystem::path& path, int no) {
    return path.string() + "には登録番号" + std::to_string(no) +
           "の労務単価がありません。ファイルが途中で切れている可能性があります。";
}

bool setteiRecordUsable(const SetteiRecord& record) { return ParseSettei(record).namesComputedRows(); }

void noteUnusableRecords(ReferenceRecords& r, const std::string& keptLabour, const std::string& keptComputed) {
    // With an index from the loader, what the document keeps is added to that message after a
    // newline; otherwise a new message is made from `said`, so each unusable record is said once.
    auto kept = [&r](int index, std::string said, const std::string& what) {
        if (index >= 0)
            r.messages[static_cast<std::size_t>(index)] += "\n" + what;
        else
            r.messages.push_back(std::move(said) + "\n" + what);
    };
    if (!r.roumu.serves())
        kept(r.roumuMessage, emptyRoumuMessage(r.roumuPath), keptLabour);
    // An empty settings path means the mode has none, so nothing is said; a record left blank by a
    // failed read fails setteiRecordUsable and joins that read's message.
    if (!r.setteiPath.empty() && !setteiRecordUsable(r.settei))
        kept(r.setteiMessage, blankSetteiMessage(r.setteiPath), keptComputed);
}

const char* const kMasterKeptLabourRowsMessage =
    "労務単価を使う行は計算せず、マスターに保存されている複合単価のまま残します。";
const char* const kMasterKeptRowsMessage =
    "使える設定ファイルを選ぶまで、マスターの行は計算せず、保存されている複合単価のまま残します。";
const char* const kTotalsRefusedConversionMessage =
    "使える設定ファイルを選ぶまで、積算ファイルを集計に変換できません。";
const char* const kTotalsKeptLabourMessage =
    "詳細では労務単価を使う行を計算せず、集計ファイルに保存されている単価のまま残します。";

std::string unusableSetteiDetailMessage(const std::filesystem::path& path) {
    return path.string() + "が使えないため、この行の複合単価は計算できません。行は詳細を開いたときのまま残します。";
}

std::string unusableSetteiRowMessage(const std::filesystem::path& path) {
    return path.string() + "が使えないため、計・諸経費・消費税などの行は入力できません。設定 → 設定ﾌｧｲﾙ選択で使える設定ファイルを選んでください。";
}

std::string unusableSetteiConversionMessage(const std::filesystem::path& path) {
    // Built on kTotalsRefusedConversionMessage, so the refusal reads the same whatever made the
    // settings unusable.
    return path.string() + "は使えません。\n" + kTotalsRefusedConversionMessage;
}
