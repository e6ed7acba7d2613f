#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

#include "text/lyrics/pages/page_check_tracker.h"
#include "text/lyrics/pages/page_fixes.h"

class QTextDocument;

namespace quilmere::ui {

// The page check of a document's text (the output's), kept current as the text changes: after
// every edit, by hand or by a command, only the pages around the edit are read again. The editor's
// gutter marks the lines with findings and tells them in its tooltips.
class PageMarks : public QObject {
    Q_OBJECT

  public:
    // Checks `document`'s text, in the standard form with the default shortest page until told.
    explicit PageMarks(QTextDocument* document, QObject* parent = nullptr);

    // How the text is read: its form, and its @ lines apart or not.
    void set_rules(text::ReadingRules rules);
    void set_min_page(text::Milliseconds min_page);
    text::Milliseconds min_page() const { return tracker_.min_page(); }

    std::size_t count() const { return tracker_.findings().size(); }
    const std::vector<text::LineFinding>& findings() const { return tracker_.findings(); }
    // What the mark of the line that starts at document position `start` says, one finding a
    // line; empty where the line has none.
    QString tip_at(std::size_t start) const;
    // The fixes for the findings of the line that holds document position `position`.
    std::vector<text::PageFix> fixes_at(int position) const;
    // The document position of the next marked line after the one holding `position`, wrapping
    // around; none when nothing is marked.
    std::optional<int> next_marked_line(int position) const;

  signals:
    // The findings may have changed.
    void changed();

  private:
    void follow_edit(int position, int removed, int added);
    void check_all();

    QTextDocument* document_;
    text::PageCheckTracker tracker_;
};

// The tooltip line of one finding: 「短いページ: 1.20 秒」, 「時刻が逆順です」,
// 「前の行の終わりより 0.35 秒早く始まります」.
QString finding_tip(const text::LineFinding& finding);

}  // namespace quilmere::ui
