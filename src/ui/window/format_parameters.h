#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "text/lyrics/time_tags.h"

namespace quilmere::ui {

// The parameters that formatting runs with. Each is kept as the text the window shows and saves,
// and as the value read from it, once, when the text changes; the chart, the pause column, the
// tooltips and the commands take the values from here. A parameter added later is one more text,
// value and setter, announced by the same changed().
class FormatParameters : public QObject {
    Q_OBJECT

  public:
    // Starts from the defaults of a first start.
    explicit FormatParameters(QObject* parent = nullptr);

    // The threshold entry's text, "mm:ss:SS" as typed, and its value; none while it does not
    // parse.
    QString threshold_text() const { return threshold_text_; }
    std::optional<text::Centiseconds> threshold() const { return threshold_; }
    void set_threshold_text(const QString& text);
    // A time set by pointing at it (the chart), written in the entry's form.
    void set_threshold(text::Centiseconds threshold);

    // The interval's text and its value; none while it does not parse.
    QString line_count_text() const { return line_count_text_; }
    std::optional<text::LineCount> line_count() const { return line_count_; }
    void set_line_count_text(const QString& text);

  signals:
    // Once for each change of a text, when the values have been read from it.
    void changed();

  private:
    QString threshold_text_;
    std::optional<text::Centiseconds> threshold_;
    QString line_count_text_;
    std::optional<text::LineCount> line_count_;
};

}  // namespace quilmere::ui
