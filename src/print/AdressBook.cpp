/*
 * Converts address-book entries to and from fixed-width records of kRecordSize bytes, with no line
 * breaks between records, and checks, splits, joins and renumbers such data. kColumns places every
 * field at a fixed offset and width, with a single blank between neighbouring fields. The
 * four-character number at offset 0 is right-aligned, and every other field is left-aligned and
 * padded with blanks.
 */
#include "print/AdressBook.h"

#include "platform/text/Cp932.h"
#include "platform/text/FixedField.h"
#include "platform/text/Number.h"

#include <algorithm>
#include <cstdio>

namespace adress {

namespace {

// A field's byte offset and width within the record, and the AdressEntry member it maps to.
struct Column {
    std::size_t offset, width;
    std::string AdressEntry::*member;
};

constexpr Column kColumns[] = {
    {0, 4, &AdressEntry::no},          {5, 40, &AdressEntry::name},      {46, 40, &AdressEntry::address},
    {87, 40, &AdressEntry::name2},     {128, 40, &AdressEntry::address2}, {169, 8, &AdressEntry::postcode},
    {178, 12, &AdressEntry::phone},    {191, 12, &AdressEntry::fax},
};

} // namespace

std::string formatAdressRecord(const AdressEntry& e) {
    std::string rec(kRecordSize, ' ');
    for (const Column& c : kColumns) {
        const std::string text = kiv::text::fitBytes(e.*c.member, c.width);
        // The number is right-aligned ("%4s"), blanks it was typed with included; texts left.
        const std::size_t at = c.offset == 0 ? c.width - text.size() : 0;
        rec.replace(c.offset + at, text.size(), text);
    }
    return rec;
}

AdressEntry parseAdressRecord(std::string_view line) {
    AdressEntry e;
    for (const Column& c : kColumns) {
        // A line that ends before a field's offset leaves the field empty; substr shortens a field
        // the line cuts off.
        std::string_view f = c.offset < line.size() ? line.substr(c.offset, c.width) : std::string_view{};
        if (c.offset == 0) {
            const std::size_t first = f.find_first_not_of(' ');
            e.*c.member = first == std::string_view::npos ? std::string() : std::string(f.substr(first));
        } else {
            e.*c.member = std::string(kiv::text::trimRightBlanks(f));
        }
    }
    return e;
}

bool isAdressFileWhole(std::string_view data) {
    // Empty data passes, because it holds zero records.
    if (data.size() % kRecordSize != 0)
        return false;
    static constexpr std::size_t kSeparators[] = {4, 45, 86, 127, 168, 177, 190};
    for (std::size_t at = 0; at < data.size(); at += kRecordSize) {
        const std::string_view rec = data.substr(at, kRecordSize);
        // Control bytes, CR and LF included, reject the data; bytes from 0x80 up pass, so CP932
        // text is accepted.
        for (char c : rec)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                return false;
        for (std::size_t i = 0; i < 4; ++i)
            if (rec[i] != ' ' && (rec[i] < '0' || rec[i] > '9'))
                return false;
        // The single byte after each field but the last must be blank.
        for (std::size_t sep : kSeparators)
            if (rec[sep] != ' ')
                return false;
    }
    return true;
}

std::vector<std::string> splitAdressFile(std::string_view data) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < data.size(); at += kRecordSize) {
        std::string line(data.substr(at, kRecordSize));
        // A short last chunk is padded with blanks to a full record.
        line.resize(kRecordSize, ' ');
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string joinAdressLines(const std::vector<std::string>& lines) {
    std::string data;
    data.reserve(lines.size() * kRecordSize);
    for (const std::string& l : lines) {
        // Each line is cut or padded to exactly kRecordSize, and records are joined with nothing
        // between them.
        std::string line = l.substr(0, kRecordSize);
        line.resize(kRecordSize, ' ');
        data += line;
    }
    return data;
}

std::string renumberAdressLine(std::string line, int position) {
    char no[16];
    // Position 12 gives "0012"; only the first four characters are written. A short line is padded
    // first so the four bytes exist, while a longer line keeps its length.
    std::snprintf(no, sizeof no, "%04d", position);
    line.resize(std::max(line.size(), kRecordSize), ' ');
    line.replace(0, 4, std::string_view(no, 4));
    return line;
}

} // namespace adress
