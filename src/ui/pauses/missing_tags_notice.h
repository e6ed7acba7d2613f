#pragma once

#include <QString>

#include "ui/session/pause_reading.h"

namespace quilmere::ui {

// What the chart says in place of its bars when a text has no pause: 「時間タグがありません」,
// and, read in the standard form, the first tag of the LRC form that this form does not read.
struct MissingTagsNotice {
    QString text;
    // The LRC form is offered where it reads tags and the standard form reads none.
    bool offer_lrc = false;
};
MissingTagsNotice missing_tags_notice(const PauseReading& reading);

}  // namespace quilmere::ui
