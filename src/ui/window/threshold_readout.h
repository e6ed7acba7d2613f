#pragma once

#include <QString>
#include <optional>

#include "text/lyrics/tags/time_tags.h"

class QLabel;

namespace quilmere::ui {

// What a threshold means in seconds, as the rules read its text: 「= 3.05 秒」 for "00:03:5",
// 「= −60.00 秒」 for "-01:00:00" (a real minus sign); 「形式が違います」 while it does not parse.
QString threshold_meaning(std::optional<text::Centiseconds> threshold);

// Shows it in `readout`, the error colour for a text that does not parse.
void show_threshold_meaning(QLabel& readout, std::optional<text::Centiseconds> threshold);

}  // namespace quilmere::ui
