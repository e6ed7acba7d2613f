#pragma once

#include <QColor>
#include <QList>
#include <QTextEdit>
#include <QTextFormat>
#include <vector>

#include "text/lyrics/tags/tag_form.h"
#include "ui/editor/visible_lines.h"

namespace quilmere::ui {

// The two named styles of an editor. The name travels in the format, so that a reader of the
// editor's extra selections can tell the styles apart.
inline constexpr int STYLE_NAME_PROPERTY = QTextFormat::UserProperty;
inline constexpr const char* TIME_TAG_STYLE = "time_tag";
inline constexpr const char* BLANK_LINE_STYLE = "blank_line";

inline const QColor TIME_TAG_COLOR{0, 0, 255};
inline const QColor BLANK_LINE_COLOR{0xff, 0xf2, 0xa8};
// The line being sung: a pale blue, apart from the yellow band and readable under black text.
inline const QColor SUNG_LINE_COLOR{0xcf, 0xe4, 0xff};

// Blue text over every time tag of `form` in the blocks of `lines`, prefix and brackets
// included (in the LRC form both line and word tags), as extra selections: they colour the text
// without being part of the document, so they never enter the undo history.
QList<QTextEdit::ExtraSelection> time_tag_selections(const std::vector<VisibleLine>& lines,
                                                     text::TagForm form);

}  // namespace quilmere::ui
