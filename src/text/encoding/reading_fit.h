#pragma once

#include <optional>
#include <string_view>

#include "text/encoding/text_encoding.h"

namespace quilmere::text {

// How well a reading of a file fits the language its encoding is for, from 0 to 1: the share of
// its letters (hangul, kana, han and any other non-ASCII letter or sign, but for punctuation and
// spaces) that the language's text is made of. Korean (CP949): hangul syllables, as Korean lyrics
// hardly use hanja. Chinese (GB18030, Big5): the commonest hanzi, which make up nine tenths of
// ordinary text, where a reading of other bytes gives rare ones. Japanese (CP932, EUC-JP): kana
// and the commonest kanji. Nothing for a text without letters or another encoding.
//
// A reading of Chinese bytes as CP949 mixes hangul with hanja (about half of each), one of
// Korean bytes as GB18030 gives hanzi of which most are rare: what the detector, which judges
// bytes, does not see.
std::optional<double> reading_fit(std::u16string_view text, Encoding encoding);

}  // namespace quilmere::text
