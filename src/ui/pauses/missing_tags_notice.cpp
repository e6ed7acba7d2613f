#include "ui/pauses/missing_tags_notice.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "text/lyrics/lines/line_reading.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

// The first tag of the LRC form in `text` that the standard form does not read, if any.
std::optional<text::TagRange> first_lrc_only_tag(std::u16string_view text,
                                                 const std::vector<text::TagRange>& standard) {
    for (const text::TagRange& tag : text::find_tags_utf16(text, text::TagForm::lrc)) {
        if (!std::binary_search(standard.begin(), standard.end(), tag,
                                [](const text::TagRange& a, const text::TagRange& b) {
                                    return a.start < b.start;
                                })) {
            return tag;
        }
    }
    return std::nullopt;
}

}  // namespace

MissingTagsNotice missing_tags_notice(const PauseReading& reading) {
    MissingTagsNotice notice{QStringLiteral("時間タグがありません")};
    // Times in the LRC form are no tags in the standard form; say so, or the user wonders why,
    // and offer that form where it reads what this one does not.
    if (reading.form != text::TagForm::standard) {
        return notice;
    }
    const std::u16string_view text = utf16_view(reading.text);
    const std::vector<text::TagRange> standard = text::find_time_tags_utf16(text);
    if (const auto tag = first_lrc_only_tag(text, standard)) {
        notice.text +=
            QStringLiteral("\n「%1」の形は時間タグとして読みません（[mm:ss:SS] の形だけを読みます）")
                .arg(QStringView(reading.text)
                         .sliced(static_cast<qsizetype>(tag->start),
                                 static_cast<qsizetype>(tag->end - tag->start)));
        notice.offer_lrc = standard.empty();
    }
    return notice;
}

}  // namespace quilmere::ui
