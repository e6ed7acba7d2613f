#pragma once

#include <QString>
#include <vector>

#include "text/lyrics/lines/reading_rules.h"
#include "text/lyrics/pauses/pauses.h"
#include "text/lyrics/tags/tag_form.h"

namespace quilmere::ui {

// One text read by the rules of one tag form: the text as it stood and the pause after each of
// its lines. Shared, so that the chart and the tooltips hold the same reading without a copy.
struct PauseReading {
    QString text;
    text::TagForm form = text::TagForm::standard;
    text::ReadingRules rules;  // the form, and whether @ lines were read apart
    std::vector<text::FormLinePause> lines;
};

}  // namespace quilmere::ui
