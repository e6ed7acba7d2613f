#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

#include "media/waveform.h"
#include "ui/timeline/timeline_content.h"
#include "ui/timeline/timeline_geometry.h"

class QPainter;

namespace quilmere::ui {

// One picture of a timeline. Whatever is narrower than a pixel is drawn once for the pixel it
// falls in, so that a picture of the whole of a long text costs what its width costs, not what
// its lines do.
struct TimelinePicture {
    const TimelineContent& content;
    QStringView text;  // what the lines' offsets point into, for their labels
    const TimelineScale& scale;
    TimelineRows rows;
    std::span<const media::Peak> peaks;  // one a pixel column; none without a song
    std::optional<text::Milliseconds> playhead;
    QString refusal;  // the one line said in place of the lines of a refused text
};

void paint_timeline(QPainter& painter, const TimelinePicture& picture);

}  // namespace quilmere::ui
