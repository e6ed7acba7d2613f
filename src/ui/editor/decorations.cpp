#include "ui/editor/decorations.h"

#include <QTextCursor>
#include <string_view>

#include "text/lyrics/lines/line_reading.h"
#include "ui/text_bridge.h"

namespace quilmere::ui {

namespace {

QTextCharFormat time_tag_format() {
    QTextCharFormat format;
    format.setForeground(TIME_TAG_COLOR);
    // A see-through background all the same: Qt draws the text of a selection without one only
    // where no earlier such selection was drawn, and the pixel rows of two tags side by side,
    // such as "[00:10.00]<00:10.00>", overlap, so the second would keep the text colour.
    format.setBackground(Qt::transparent);
    format.setProperty(STYLE_NAME_PROPERTY, QString::fromLatin1(TIME_TAG_STYLE));
    return format;
}

void add_block_tags(const QTextBlock& block, text::TagForm form, const QTextCharFormat& format,
                    QList<QTextEdit::ExtraSelection>& selections) {
    // A tag holds no line break, so the tags of one block are exactly the tags that a scan of
    // the whole text finds inside it.
    const QString text = block.text();
    const int base = block.position();
    for (const text::TagRange& tag : text::find_tags_utf16(utf16_view(text), form)) {
        QTextCursor cursor(block);
        cursor.setPosition(base + static_cast<int>(tag.start));
        cursor.setPosition(base + static_cast<int>(tag.end), QTextCursor::KeepAnchor);
        selections.append({cursor, format});
    }
}

}  // namespace

QList<QTextEdit::ExtraSelection> time_tag_selections(const std::vector<VisibleLine>& lines,
                                                     text::TagForm form) {
    QList<QTextEdit::ExtraSelection> selections;
    const QTextCharFormat format = time_tag_format();
    QTextBlock last_block;
    for (const VisibleLine& line : lines) {
        if (line.block != last_block) {
            last_block = line.block;
            add_block_tags(line.block, form, format, selections);
        }
    }
    return selections;
}

}  // namespace quilmere::ui
