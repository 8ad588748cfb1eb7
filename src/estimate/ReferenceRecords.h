#pragma once
// The four reference records a new estimate document reads: labour prices, settings, header and
// cover layouts, each from the file the profile names or from the user's file of its default name
// (locateReferenceFile).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "estimate/HedderRecord.h"
#include "estimate/HyousiFormRecord.h"
#include "estimate/RoumuList.h"
#include "estimate/SetteiRecord.h"

struct ReferenceRecords {
    std::filesystem::path roumuPath;
    std::filesystem::path setteiPath; // empty when the mode has no settings file
    std::filesystem::path hedderPath;
    std::filesystem::path hyousiPath;

    // A record that was not read stays empty or blank: a blank settings record leaves every
    // operation-category code unused.
    RoumuList roumu;
    SetteiRecord settei;
    HedderRecord hedder;
    HyousiFormRecord hyousiForm;
    bool roumuRead = false;
    bool setteiRead = false;
    bool hedderRead = false;
    bool hyousiRead = false;

    // Messages (UTF-8) to show one after another, in reading order.
    std::vector<std::string> messages;
    // Which of them says the labour file or the settings file was not read (-1: none), so that a
    // reader may add what it does without the record.
    int roumuMessage = -1;
    int setteiMessage = -1;
};

// Each file is read on its own: one that is missing or unreadable gets its message and leaves its
// record blank, and the others are still read.
ReferenceRecords loadReferenceRecords(std::string_view mode);
// Only the labour prices and the settings record (the master reads no layouts), each on its own
// as above.
ReferenceRecords loadRoumuSetteiRecords(std::string_view mode);

// After a read for a document: a labour list that gives no price (not read, or holding no line)
// and settings that name no computed row (not read, or blank) are said once each: the reader's
// message, or one of their own, followed by what the document does without them (`keptLabour`,
// `keptComputed`). The master, the totals and the estimate name the same files alike.
void noteUnusableRecords(ReferenceRecords& r, const std::string& keptLabour, const std::string& keptComputed);
// Whether a settings record read (or left blank) names computed rows: SetteiValues::namesComputedRows.
bool setteiRecordUsable(const SetteiRecord& record);

// What the master and the totals add to those messages.
extern const char* const kMasterKeptLabourRowsMessage;
extern const char* const kMasterKeptRowsMessage;
extern const char* const kTotalsRefusedConversionMessage;
extern const char* const kTotalsKeptLabourMessage;
// What 詳細's OK says while the settings cannot serve: the row is left as it was.
std::string unusableSetteiDetailMessage(const std::filesystem::path& path);
// What 積算ﾌｧｲﾙを変換 says while the totals' settings cannot serve, whatever made them unusable.
std::string unusableSetteiConversionMessage(const std::filesystem::path& path);
// What 合計入力 says while the settings cannot serve: no total, expense or tax row is made.
std::string unusableSetteiRowMessage(const std::filesystem::path& path);

// What an estimate adds to a settings or labour message when the record cannot serve it: which
// rows it leaves as its file holds them (CKivDoc::SetteiUsable, RoumuUsable).
extern const char* const kKeptComputedRowsMessage;
extern const char* const kKeptLabourRowsMessage;
// A settings record read whole that names no computed row (a new settings file is empty); a
// labour file without a line.
std::string blankSetteiMessage(const std::filesystem::path& path);
std::string emptyRoumuMessage(const std::filesystem::path& path);
// A labour file that lacks line `no`, which a row names: it was cut short.
std::string roumuLacksLineMessage(const std::filesystem::path& path, int no);
