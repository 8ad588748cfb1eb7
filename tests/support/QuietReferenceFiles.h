#pragma once
// The reference files every estimate reads, written for a test so that an estimate reads them
// without a word and computes as it would with no operation-category code and no labour price:
// settings that name one computed category no test row carries (経費3 as 9999), so that they
// count as settings that name computed rows; a labour list of 32 lines without trade or price,
// which prices registration numbers 1 to 32 as a list without those lines would; empty layouts.
#include <filesystem>
#include <string>
#include <vector>

#include "estimate/RoumuFile.h"
#include "estimate/SetteiRecord.h"
#include "platform/files/Files.h"

namespace kiv::test {

inline std::string quietSetteiBytes() {
    SetteiRecord settei;
    settei.setCode(EnzanCode::Keihi3, "9999");
    return std::string(settei.bytes());
}

inline std::string quietRoumuBytes() { return roumuFileBytes(RoumuList(std::vector<RoumuRecord>(32))); }

// 労務単価.rab, 電気設定.ett, 機械設定.mtt, ヘッダー.hdr and 表紙.frm in `dir`; false when one could
// not be written.
inline bool writeQuietReferenceFiles(const std::filesystem::path& dir) {
    return kiv::files::writeFileAtomically(dir / "労務単価.rab", quietRoumuBytes()) &&
           kiv::files::writeFileAtomically(dir / "電気設定.ett", quietSetteiBytes()) &&
           kiv::files::writeFileAtomically(dir / "機械設定.mtt", quietSetteiBytes()) &&
           kiv::files::writeFileAtomically(dir / "ヘッダー.hdr", "") && kiv::files::writeFileAtomically(dir / "表紙.frm", "");
}

} // namespace kiv::test
