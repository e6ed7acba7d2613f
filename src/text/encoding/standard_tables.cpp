// The tables of the WHATWG Encoding Standard's decoders for Big5, EUC-JP, EUC-KR (which is
// CP949) and GB18030, from its indexes (tests/text/data/, made into the .inc files by
// scripts/make_index_tables.py), and the standard's reading of the sequences longer than two
// bytes.

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>

#include "text/encoding/sequence_table.h"

namespace quilmere::text {

namespace {

// Where an index has no character.
constexpr char32_t NONE = 0xFFFD;

constexpr const char* BIG5_ROWS[] = {
#include "text/encoding/big5_table.inc"
};
constexpr const char* JIS0208_ROWS[] = {
#include "text/encoding/jis0208_table.inc"
};
constexpr const char* JIS0212_ROWS[] = {
#include "text/encoding/jis0212_table.inc"
};
constexpr const char* EUC_KR_ROWS[] = {
#include "text/encoding/euc_kr_table.inc"
};
constexpr const char* GB18030_ROWS[] = {
#include "text/encoding/gb18030_table.inc"
};

struct Range {
    unsigned pointer;
    char32_t code_point;
};
constexpr Range GB18030_RANGES[] = {
#include "text/encoding/gb18030_ranges.inc"
};

// The code point of the UTF-8 sequence at `p`, which is well-formed, and the step past it.
char32_t next_code_point(const char*& p) {
    const auto lead = static_cast<unsigned char>(*p++);
    if (lead < 0x80) {
        return lead;
    }
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(*p++) & 0x3F);
    }
    return c;
}

// The standard's index gb18030 ranges code point, where it has one.
std::optional<char32_t> gb18030_range_code_point(unsigned pointer) {
    if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) {
        return std::nullopt;
    }
    if (pointer == 7457) {
        return 0xE7C7;
    }
    const Range* range =
        std::prev(std::upper_bound(std::begin(GB18030_RANGES), std::end(GB18030_RANGES), pointer,
                                   [](unsigned p, const Range& r) { return p < r.pointer; }));
    return range->code_point + (pointer - range->pointer);
}

}  // namespace

const SequenceTable* SequenceTable::standard(Encoding encoding) {
    static std::mutex mutex;
    static std::unique_ptr<SequenceTable> tables[4];
    void (SequenceTable::*fill)() = nullptr;
    std::size_t slot = 0;
    switch (encoding) {
        case Encoding::big5:
            fill = &SequenceTable::fill_big5;
            break;
        case Encoding::euc_jp:
            fill = &SequenceTable::fill_euc_jp;
            slot = 1;
            break;
        case Encoding::cp949:
            fill = &SequenceTable::fill_euc_kr;
            slot = 2;
            break;
        case Encoding::gb18030:
            fill = &SequenceTable::fill_gb18030;
            slot = 3;
            break;
        default:
            return nullptr;
    }
    const std::lock_guard<std::mutex> lock(mutex);
    if (!tables[slot]) {
        std::unique_ptr<SequenceTable> made(new SequenceTable());
        (made.get()->*fill)();
        tables[slot] = std::move(made);
    }
    return tables[slot].get();
}

namespace {

// Fills `rows`, one a row of an index, from the index's strings: the k-th character of a row
// for the byte `trail(k)`, every other byte invalid.
template <class Row, class Trail>
void fill_rows(std::unique_ptr<Row>* rows, const char* const* strings, std::size_t count,
               unsigned row_size, Trail trail, char32_t invalid) {
    for (std::size_t r = 0; r < count; ++r) {
        auto row = std::make_unique<Row>();
        row->fill(invalid);
        const char* p = strings[r];
        for (unsigned k = 0; k < row_size; ++k) {
            const char32_t c = next_code_point(p);
            (*row)[trail(k)] = c == NONE ? invalid : c;
        }
        rows[r] = std::move(row);
    }
}

}  // namespace

void SequenceTable::fill_big5() {
    singles_.fill(INVALID);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        singles_[byte] = byte;
    }
    std::fill(singles_.begin() + 0x81, singles_.begin() + 0xFF, LEAD);
    // Trail bytes 0x40 to 0x7E, then 0xA1 to 0xFE; an ASCII byte after a lead byte is a fault.
    fill_rows(
        &pairs_[0x81], BIG5_ROWS, std::size(BIG5_ROWS), 157,
        [](unsigned k) { return k < 0x3F ? 0x40 + k : 0x62 + k; }, INVALID);
    // Four pointers stand for a letter with a combining mark, which the index leaves out.
    constexpr struct {
        unsigned lead, trail;
        char32_t first, second;
    } COMBINED[] = {
        {0x88, 0x62, 0x00CA, 0x0304},
        {0x88, 0x64, 0x00CA, 0x030C},
        {0x88, 0xA3, 0x00EA, 0x0304},
        {0x88, 0xA5, 0x00EA, 0x030C},
    };
    for (const auto& combined : COMBINED) {
        (*pairs_[combined.lead])[combined.trail] = DOUBLE + static_cast<char32_t>(doubles_.size());
        doubles_.push_back({combined.first, combined.second});
    }
}

void SequenceTable::fill_euc_jp() {
    singles_.fill(INVALID);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        singles_[byte] = byte;
    }
    singles_[0x8E] = LEAD;
    singles_[0x8F] = LEAD;
    std::fill(singles_.begin() + 0xA1, singles_.begin() + 0xFF, LEAD);
    const auto trail = [](unsigned k) { return 0xA1 + k; };
    fill_rows(&pairs_[0xA1], JIS0208_ROWS, std::size(JIS0208_ROWS), 94, trail, INVALID);
    // 0x8E and a half-width katakana; 0x8F and two bytes of JIS X 0212.
    auto katakana = std::make_unique<Row>();
    katakana->fill(INVALID);
    for (unsigned byte = 0xA1; byte <= 0xDF; ++byte) {
        (*katakana)[byte] = 0xFF61 - 0xA1 + byte;
    }
    pairs_[0x8E] = std::move(katakana);
    auto supplement = std::make_unique<Row>();
    supplement->fill(INVALID);
    std::fill(supplement->begin() + 0xA1, supplement->begin() + 0xFF, THIRD);
    pairs_[0x8F] = std::move(supplement);
    fill_rows(&thirds_[0xA1], JIS0212_ROWS, std::size(JIS0212_ROWS), 94, trail, INVALID);
}

void SequenceTable::fill_euc_kr() {
    singles_.fill(INVALID);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        singles_[byte] = byte;
    }
    std::fill(singles_.begin() + 0x81, singles_.begin() + 0xFF, LEAD);
    fill_rows(
        &pairs_[0x81], EUC_KR_ROWS, std::size(EUC_KR_ROWS), 190,
        [](unsigned k) { return 0x41 + k; }, INVALID);
}

void SequenceTable::fill_gb18030() {
    // 0x80 stays refused: the standard reads it as U+20AC, as Windows' GBK did, but GB18030
    // has no character there (README, "Where Quilmere reads otherwise").
    singles_.fill(INVALID);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
        singles_[byte] = byte;
    }
    std::fill(singles_.begin() + 0x81, singles_.begin() + 0xFF, LEAD);
    fill_rows(
        &pairs_[0x81], GB18030_ROWS, std::size(GB18030_ROWS), 190,
        [](unsigned k) { return k < 0x3F ? 0x40 + k : 0x41 + k; }, INVALID);
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
        std::fill(pairs_[lead]->begin() + 0x30, pairs_[lead]->begin() + 0x3A, FOURTH);
    }
}

char32_t SequenceTable::longer(const unsigned char* sequence, std::size_t available,
                               char32_t pair) const {
    if (available < 3) {
        return LEAD;
    }
    const unsigned third = sequence[2];
    if (pair == THIRD) {
        return (*thirds_[sequence[1]])[third];
    }
    if (third < 0x81 || third > 0xFE) {
        return INVALID;
    }
    if (available < 4) {
        return LEAD;
    }
    const unsigned fourth = sequence[3];
    if (fourth < 0x30 || fourth > 0x39) {
        return INVALID;
    }
    const unsigned pointer = (sequence[0] - 0x81) * 12600 + (sequence[1] - 0x30) * 1260 +
                             (third - 0x81) * 10 + (fourth - 0x30);
    return gb18030_range_code_point(pointer).value_or(INVALID);
}

}  // namespace quilmere::text
