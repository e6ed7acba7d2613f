#pragma once

#include <QString>

#include "text/lyrics/timing/timing_model.h"

namespace quilmere::ui {

// Why a line keeps a text from the screen, in the words of the time shift's refusals.
QString timing_refusal_text(text::TimingRefusal reason);

// What the screen shows in place of a page for a refused text: a headline, then
// 「N 行目: why」 for each refusing line, numbered from 1, the first ten of them named and the
// rest counted.
QString timing_refusal_message(const text::TimingRead& read);

}  // namespace quilmere::ui
