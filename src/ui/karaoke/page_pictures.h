#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>

#include "ui/karaoke/karaoke_layout.h"
#include "ui/karaoke/karaoke_painter.h"

namespace quilmere::ui {

// A page laid out and drawn in both states, ready for its frames.
struct PagePicture {
    KaraokeLayout layout;
    PageLayers layers;
};

// What pages are drawn for; a change of any of it draws them again.
struct PageSetting {
    QRectF area;
    KaraokeLook look;
    qreal pixel_ratio = 1;
    friend bool operator==(const PageSetting&, const PageSetting&) = default;
};

// The picture of the page shown and of the page to come. Drawing a page's states costs tens
// of milliseconds, more than a frame has: the page to come is drawn beforehand on another
// thread (from its layout, made here), so that a page turn takes no longer than any frame.
class PagePictures {
  public:
    // Lays out a page (or the screen between pages, or a refused text), on this thread.
    using LayOut = std::function<KaraokeLayout(std::optional<std::size_t>)>;

    ~PagePictures() { clear(); }

    // The picture of `page`: the one kept, the one drawn beforehand, or one drawn now.
    const PagePicture& picture(std::optional<std::size_t> page, const PageSetting& setting,
                               const LayOut& lay_out);
    // Starts drawing `page` beforehand, unless it is drawn or being drawn already.
    void draw_ahead(std::optional<std::size_t> page, const PageSetting& setting,
                    const LayOut& lay_out);
    // Forgets every picture: the text changed.
    void clear();

  private:
    void follow(const PageSetting& setting);

    PageSetting setting_;
    std::optional<PagePicture> shown_;
    std::optional<std::optional<std::size_t>> ahead_page_;  // the page drawn beforehand, if any
    std::future<PagePicture> ahead_;
};

}  // namespace quilmere::ui
