#include "estimate/ReferenceRecords.h"

#include "estimate/LayoutFile.h"
#include "estimate/RoumuFile.h"
#include "estimate/SetteiFile.h"
#include "platform/files/Files.h"

namespace {

// Records the outcome of one read; true when the record was read.
bool note(ReferenceRecords& out, ReferenceFile which, const std::filesystem::path& path, FileState state);

// Where the file is; a data folder that could not take the starter's copy is said first.
std::filesystem::path locate(ReferenceRecords& out, ReferenceFile which) {
    std::string error;
    std::filesystem::path path = locateReferenceFile(which, &error);
    if (!error.empty())
        out.messages.push_back(error);
    return path;
}

// The message about a file a reader did not take, or empty when it was read.
std::string notReadText(ReferenceFile which, const std::filesystem::path& path, FileState state) {
    if (state == FileState::Missing)
        return missingReferenceMessage(which);
    return state == FileState::Readable ? std::string() : notReadMessage(path, state);
}

bool note(ReferenceRecords& out, ReferenceFile which, const std::filesystem::path& path, FileState state) {
    if (std::string text = notReadText(which, path, state); !text.empty())
        out.messages.push_back(std::move(text));
    return state == FileState::Readable;
}

} // namespace

const char* const kKeptComputedRowsMessage =
    "計・諸経費・消費税などの計算行は計算せず、内訳書に保存されている金額のまま残します。";
const char* const kKeptLabourRowsMessage =
    "労務単価を使う行は計算せず、内訳書に保存されている単価と金額のまま残します。";

std::string blankSetteiMessage(const std::filesystem::path& path) {
    return path.string() + "には計算行の演算分類が設定されていません。";
}

std::string emptyRoumuMessage(const std::filesystem::path& path) {
    return path.string() + "には労務単価が登録されていません。";
}

ReferenceRecords loadRoumuSetteiRecords(std::string_view mode, ReferenceUse use) {
    ReferenceRecords out;
    const bool estimate = use == ReferenceUse::Estimate;

    out.roumuPath = locate(out, ReferenceFile::Roumu);
    RoumuLoad roumu = readRoumuFile(out.roumuPath);
    out.roumuRead = roumu.state == FileState::Readable;
    if (out.roumuRead)
        out.roumu = std::move(roumu.list);
    std::string roumuText = notReadText(ReferenceFile::Roumu, out.roumuPath, roumu.state);
    // An estimate prices nothing with a list it could not read, nor with an empty one: it says
    // so once, naming the file.
    if (estimate && out.roumuRead && out.roumu.empty())
        roumuText = emptyRoumuMessage(out.roumuPath);
    if (estimate && !roumuText.empty())
        roumuText += std::string("\n") + kKeptLabourRowsMessage;
    if (!roumuText.empty())
        out.messages.push_back(roumuText);
    if (out.roumuRead && !roumu.warning.empty())
        out.messages.push_back(roumu.warning);

    if (auto which = setteiReferenceFile(mode)) {
        out.setteiPath = locate(out, *which);
        SetteiLoad settei = readSetteiFile(out.setteiPath);
        out.setteiRead = settei.state == FileState::Readable;
        if (out.setteiRead)
            out.settei = settei.record;
        std::string setteiText = notReadText(*which, out.setteiPath, settei.state);
        // A record read whole that names no computed row (a new settings file is empty) is told
        // apart from the estimate's rows: nothing will total, and the user must know why.
        if (estimate && out.setteiRead && !ParseSettei(out.settei).namesComputedRows())
            setteiText = blankSetteiMessage(out.setteiPath);
        if (estimate && !setteiText.empty())
            setteiText += std::string("\n") + kKeptComputedRowsMessage;
        if (!setteiText.empty())
            out.messages.push_back(setteiText);
    }
    return out;
}

ReferenceRecords loadReferenceRecords(std::string_view mode) {
    ReferenceRecords out = loadRoumuSetteiRecords(mode, ReferenceUse::Estimate);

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
