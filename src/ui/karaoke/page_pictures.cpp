#include "ui/karaoke/page_pictures.h"

#include <utility>

namespace quilmere::ui {

namespace {

PagePicture draw(KaraokeLayout layout, const PageSetting& setting) {
    PageLayers layers = draw_page_layers(layout, setting.look, setting.pixel_ratio);
    return {std::move(layout), std::move(layers)};
}

}  // namespace

void PagePictures::follow(const PageSetting& setting) {
    if (!(setting == setting_)) {
        clear();
        setting_ = setting;
    }
}

void PagePictures::clear() {
    if (ahead_.valid()) {
        ahead_.wait();
    }
    ahead_ = {};
    ahead_page_.reset();
    shown_.reset();
}

const PagePicture& PagePictures::picture(std::optional<std::size_t> page,
                                         const PageSetting& setting, const LayOut& lay_out) {
    follow(setting);
    if (shown_ && shown_->layout.page == page) {
        return *shown_;
    }
    if (ahead_page_ && *ahead_page_ == page) {
        shown_ = ahead_.get();
        ahead_page_.reset();
    } else {
        shown_ = draw(lay_out(page), setting_);
    }
    return *shown_;
}

void PagePictures::draw_ahead(std::optional<std::size_t> page, const PageSetting& setting,
                              const LayOut& lay_out) {
    follow(setting);
    if ((shown_ && shown_->layout.page == page) || (ahead_page_ && *ahead_page_ == page)) {
        return;
    }
    if (ahead_.valid()) {
        ahead_.wait();
    }
    // The layout's paths are shared with nothing that changes them, and a QImage may be
    // painted on any thread.
    ahead_ = std::async(std::launch::async, draw, lay_out(page), setting_);
    ahead_page_ = page;
}

}  // namespace quilmere::ui
