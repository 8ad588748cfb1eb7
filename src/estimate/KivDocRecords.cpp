// The estimate document's reference records: the run's mode, and the labour
// list, settings record, header and cover layouts every new estimate reads.
#include "estimate/KivDoc.h"

#include "estimate/GyouRecord.h"
#include "estimate/KivMessage.h"
#include "estimate/ReferenceRecords.h"
#include "platform/files/Files.h"

namespace {

std::string& runMode() {
    static std::string mode;
    return mode;
}

} // namespace

void CKivDoc::SetRunMode(std::string_view mode) { runMode() = std::string(mode); }

const std::string& CKivDoc::RunMode() { return runMode(); }

void CKivDoc::LoadReferenceRecords() {
    m_Mode = runMode();
    m_OpenSlot = g_OpenKivDocs.Take(this);

    ReferenceRecords r = loadReferenceRecords(m_Mode);
    m_RoumuPath = std::move(r.roumuPath);
    m_SetteiPath = std::move(r.setteiPath);
    m_HedderPath = std::move(r.hedderPath);
    m_HyousiPath = std::move(r.hyousiPath);
    m_Roumu = std::move(r.roumu);
    m_Settei = r.settei;
    m_Hedder = r.hedder;
    m_HyousiForm = r.hyousiForm;
    m_RoumuRead = r.roumuRead;
    m_SetteiRead = r.setteiRead;
    m_HedderRead = r.hedderRead;
    m_HyousiRead = r.hyousiRead;
    // A record that was not read is blank: its parse gives unused codes, empty texts and zeros.
    ParseSettei();
    ParseHedder();
    ParseHyousi();
    m_RoumuLacksLine = false;
    // A record that cannot serve the estimate leaves its figures as its file holds them: the
    // file's message (or, for a list read empty or settings read blank, one of its own) says so,
    // once.
    auto keptFigures = [&r](int index, std::string said, const char* kept) {
        if (index >= 0)
            r.messages[static_cast<std::size_t>(index)] += std::string("\n") + kept;
        else
            r.messages.push_back(std::move(said) + "\n" + kept);
    };
    if (!RoumuUsable())
        keptFigures(r.roumuMessage, emptyRoumuMessage(m_RoumuPath), kKeptLabourRowsMessage);
    if (!m_SetteiPath.empty() && !SetteiUsable())
        keptFigures(r.setteiMessage, blankSetteiMessage(m_SetteiPath), kKeptComputedRowsMessage);
    for (const auto& m : r.messages)
        KivMessage(m);
}

void CKivDoc::CheckRoumuCoversRows() {
    if (!RoumuUsable())
        return;
    const auto lines = static_cast<int>(m_Roumu.count());
    for (int i = 0; i < PoolGyouCount(); ++i) {
        const std::string& row = PoolGyou(i);
        for (int field : {GyouRecord::Roumu1No, GyouRecord::Roumu2No, GyouRecord::Roumu3No}) {
            const int no = GyouRecord::toInt(row, field);
            if (no > lines && no <= static_cast<int>(RoumuList::MaxRegistered)) {
                m_RoumuLacksLine = true;
                KivMessage(m_RoumuPath.string() + "には登録番号" + std::to_string(no) +
                           "の労務単価がありません。ファイルが途中で切れている可能性があります。\n" +
                           kKeptLabourRowsMessage);
                return;
            }
        }
    }
}

void CKivDoc::ParseSettei() { m_SetteiValues = ::ParseSettei(m_Settei); }

void CKivDoc::ParseHedder() { m_HedderLayout = ::ParseHedder(m_Hedder); }

void CKivDoc::ParseHyousi() { m_HyousiLayout = ::ParseHyousi(m_HyousiForm); }
