// The karaoke screen window on real widgets with a clock moved by hand: grabbed images show the
// wipe's edge where the fill puts it, readings above their bases and wiped with them, the
// countdown's dots and the page number; the keys, a click on a line, full screen, a new text at
// once, a refused text's reasons, and the preferences kept.

#include <QFontComboBox>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

#include "media/playback_clock.h"
#include "ui/karaoke/karaoke_layout.h"
#include "ui/karaoke/karaoke_look.h"
#include "ui/karaoke/karaoke_preferences.h"
#include "ui/karaoke/karaoke_screen.h"
#include "ui/karaoke/karaoke_view.h"

using namespace quilmere;
using namespace quilmere::ui;

namespace {

// One segment of full blocks, which ink their whole advance: sung over [1000, 3000).
const QString BLOCKS = QStringLiteral("[00:01:00]████[00:03:00]");

// 島 is read しま with its base, sung over [2000, 3000) after あい; a second page counts down
// from 7000 and starts at 10000.
const QString ISLAND = QStringLiteral(
    "[00:01:00]あい[00:02:00]島[00:03:00]\n"
    "[00:03:00]二行目[00:04:00]\n"
    "\n"
    "[00:10:00]次[00:11:00]\n"
    "@Ruby1=島,しま\n");

bool near(QRgb pixel, const QColor& color) {
    constexpr int TOLERANCE = 40;
    return std::abs(qRed(pixel) - color.red()) <= TOLERANCE &&
           std::abs(qGreen(pixel) - color.green()) <= TOLERANCE &&
           std::abs(qBlue(pixel) - color.blue()) <= TOLERANCE;
}

// How many pixels of `rect` in `image` are near `color`.
int count(const QImage& image, const QRectF& rect, const QColor& color) {
    int found = 0;
    const QRect pixels = rect.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            found += near(image.pixel(x, y), color) ? 1 : 0;
        }
    }
    return found;
}

// The columns of `rect` that hold a pixel for which `is_ink` holds, as [first, last]; an
// empty span when none does.
std::pair<int, int> ink_columns(const QImage& image, const QRectF& rect,
                                const std::function<bool(QRgb)>& is_ink) {
    int first = image.width();
    int last = -1;
    const QRect pixels = rect.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            if (is_ink(image.pixel(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

}  // namespace

class KaraokeScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        settings_ = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_->path());
        clock_ = std::make_unique<media::ManualClock>();
        screen_ = std::make_unique<KaraokeScreen>(*clock_);
        screen_->resize(900, 640);
        screen_->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen_.get()));
    }
    void cleanup() {
        screen_.reset();
        clock_.reset();
    }

    void the_wipe_edge_is_where_the_fill_puts_it_data() {
        QTest::addColumn<int>("time");
        QTest::addColumn<double>("fill");
        QTest::addColumn<QColor>("sung");
        QTest::newRow("a quarter") << 1500 << 0.25 << KaraokeLook{}.sung;
        QTest::newRow("half") << 2000 << 0.5 << KaraokeLook{}.sung;
        QTest::newRow("most, in a colour of the user's") << 2600 << 0.8 << QColor(Qt::red);
    }

    // Along the middle of the line: the sung colour from the text's left to 2 px before the edge,
    // the unsung colour from 2 px after it to the text's right.
    void the_wipe_edge_is_where_the_fill_puts_it() {
        QFETCH(int, time);
        QFETCH(double, fill);
        QFETCH(QColor, sung);
        KaraokeLook look;
        look.sung = sung;
        screen_->view()->set_look(look);
        screen_->set_text(BLOCKS, text::TagForm::standard);
        clock_->seek(time);
        const QImage image = screen_->view()->grab().toImage();
        const QRectF box = screen_->view()->layout_at(time).lines.at(0).text.box;
        const qreal edge = box.left() + fill * box.width();
        const int y = static_cast<int>(box.center().y());
        const int inset = 6;  // past the outline at either end
        // Where two blocks meet, their antialiased edges let the outline under them through.
        const auto at_a_seam = [&box](int x) {
            const qreal block = box.width() / 4;
            const qreal from_seam = std::fmod(x - box.left() + block / 2, block) - block / 2;
            return std::abs(from_seam) <= 2;
        };
        for (int x = static_cast<int>(box.left()) + inset; x < box.right() - inset; ++x) {
            if (at_a_seam(x)) {
                continue;
            }
            if (x <= edge - 2) {
                QVERIFY2(near(image.pixel(x, y), sung), qPrintable(QString::number(x)));
            } else if (x >= edge + 2) {
                QVERIFY2(near(image.pixel(x, y), look.unsung), qPrintable(QString::number(x)));
            }
        }
    }

    // The reading's ink lies above its base (the third of three full-width characters), centred
    // on it, and is wiped with it: half of it sung when half of the base is.
    void the_reading_stands_above_its_base_and_is_wiped_with_it() {
        screen_->set_text(ISLAND, text::TagForm::standard);
        clock_->seek(2500);
        const QImage image = screen_->view()->grab().toImage();
        const DrawnLine& line = screen_->view()->layout_at(2500).lines.at(0);
        const QRectF box = line.text.box;
        const qreal em = box.width() / 3;
        const QRectF band(box.left() - em, box.top() - 0.6 * em, box.width() + 2 * em, 0.6 * em);
        const auto not_ground = [](QRgb pixel) { return !near(pixel, KaraokeLook::GROUND); };
        const auto [first, last] = ink_columns(image, band, not_ground);
        QVERIFY(last > first);
        const qreal base_centre = box.left() + 2.5 * em;
        QVERIFY2(
            std::abs((first + last) / 2.0 - base_centre) <= 3,
            qPrintable(QStringLiteral("%1..%2 around %3").arg(first).arg(last).arg(base_centre)));
        QVERIFY(first >= box.left() + 2 * em - 6 && last <= box.right() + 6);

        const QColor sung = KaraokeLook{}.sung;
        const QRectF left_half(first, band.top(), (last - first) / 2.0 - 3, band.height());
        const QRectF right_half(left_half.right() + 6, band.top(), left_half.width(),
                                band.height());
        QVERIFY(count(image, left_half, sung) > 0);
        QCOMPARE(count(image, right_half, sung), 0);
        QVERIFY(count(image, right_half, KaraokeLook{}.unsung) > 0);
    }

    // 3.00 s before the second page three dots, then two, then one; none once it starts.
    void the_countdown_drops_a_dot_a_second() {
        screen_->set_text(ISLAND, text::TagForm::standard);
        const QColor sung = KaraokeLook{}.sung;
        for (const auto& [time, dots] : {std::pair{7000, 3}, {8000, 2}, {9999, 1}, {10000, 0}}) {
            clock_->seek(time);
            const QImage image = screen_->view()->grab().toImage();
            const KaraokeLayout& layout = screen_->view()->layout_at(time);
            QCOMPARE(layout.dots.size(), std::size_t{3});
            for (int d = 0; d < 3; ++d) {
                const QPointF centre = layout.dots[static_cast<std::size_t>(d)];
                const bool shown = near(image.pixel(centre.toPoint()), sung);
                QVERIFY2(shown == (d < dots),
                         qPrintable(QStringLiteral("%1 ms, dot %2").arg(time).arg(d)));
            }
        }
    }

    // Below the page, in the note's colour: 「1 / 2」, then 「2 / 2」; between pages 「– / 2」.
    void the_page_number_is_under_the_page() {
        screen_->set_text(ISLAND, text::TagForm::standard);
        for (const auto& [time, number] : {std::pair{1000, QStringLiteral("1 / 2")},
                                           {6000, QStringLiteral("– / 2")},
                                           {10500, QStringLiteral("2 / 2")}}) {
            clock_->seek(time);
            const KaraokeLayout& layout = screen_->view()->layout_at(time);
            QCOMPARE(layout.page_number, number);
            const QImage image = screen_->view()->grab().toImage();
            QVERIFY(count(image, layout.footer, KaraokeLook::NOTE) > 0);
            QCOMPARE(count(image, layout.footer, KaraokeLook::WARNING), 0);
        }
    }

    // The page check's findings of the page shown, in the tooltips' words and colour.
    void the_pages_findings_are_beside_its_number() {
        screen_->set_text(QStringLiteral("[00:00:00]一[00:01:00]\n\n[00:01:20]二[00:03:00]\n"
                                         "[00:02:50]三[00:04:00]\n\n[00:07:00]五"),
                          text::TagForm::standard);
        clock_->seek(500);
        QCOMPARE(screen_->view()->layout_at(500).findings,
                 QStringList{QStringLiteral("短いページ: 1.20 秒")});
        const QImage image = screen_->view()->grab().toImage();
        QVERIFY(count(image, screen_->view()->layout_at(500).footer, KaraokeLook::WARNING) > 0);
        QCOMPARE(screen_->view()->layout_at(2000).findings,
                 QStringList{QStringLiteral("前の行の終わりより 0.50 秒早く始まります")});
        screen_->set_min_page(1000);
        QVERIFY(screen_->view()->layout_at(500).findings.isEmpty());
    }

    void the_keys_play_seek_and_turn_pages() {
        screen_->set_text(ISLAND, text::TagForm::standard);
        QWidget* view = screen_->view();
        clock_->seek(5000);
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(clock_->playing());
        QVERIFY(screen_->frame_timer().isActive());
        QVERIFY(screen_->frame_timer().interval() <= 8);
        QTest::keyClick(view, Qt::Key_Space);
        QVERIFY(!clock_->playing());
        QVERIFY(!screen_->frame_timer().isActive());
        QTest::keyClick(view, Qt::Key_Right);
        QCOMPARE(clock_->position(), 7000);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(clock_->position(), 3000);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        QCOMPARE(clock_->position(), 0);
        // The first page is shown from 0, the second from 7000 (its countdown).
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(clock_->position(), 7000);
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(clock_->position(), 7000);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(clock_->position(), 0);
    }

    void f11_toggles_full_screen_and_escape_leaves_it() {
        QTest::keyClick(screen_->view(), Qt::Key_F11);
        QTRY_VERIFY(screen_->isFullScreen());
        QVERIFY(screen_->preferences()->isHidden());
        QTest::keyClick(screen_->view(), Qt::Key_Escape);
        QTRY_VERIFY(!screen_->isFullScreen());
        QVERIFY(screen_->preferences()->isVisible());
        QTest::keyClick(screen_->view(), Qt::Key_F11);
        QTRY_VERIFY(screen_->isFullScreen());
        QTest::keyClick(screen_->view(), Qt::Key_F11);
        QTRY_VERIFY(!screen_->isFullScreen());
    }

    // A click on the second line seeks to its start; a click beside every line does nothing.
    void a_click_on_a_line_seeks_to_its_start() {
        screen_->set_text(ISLAND, text::TagForm::standard);
        clock_->seek(1500);
        const KaraokeLayout& layout = screen_->view()->layout_at(1500);
        const QPoint second = layout.lines.at(1).text.box.center().toPoint();
        const QPoint above = (layout.lines.at(0).hit.topLeft() - QPointF(0, 10)).toPoint();
        QTest::mouseClick(screen_->view(), Qt::LeftButton, {}, above);
        QCOMPARE(clock_->position(), 1500);
        QTest::mouseClick(screen_->view(), Qt::LeftButton, {}, second);
        QCOMPARE(clock_->position(), 3000);
    }

    // A new text shows at once, without the clock moving; a refused one names its lines.
    void the_screen_follows_a_new_text_at_once() {
        screen_->set_text(BLOCKS, text::TagForm::standard);
        clock_->seek(2000);
        QCOMPARE(screen_->view()->layout_at(2000).page_number, QStringLiteral("1 / 1"));
        screen_->set_text(ISLAND, text::TagForm::standard);
        QCOMPARE(screen_->view()->layout_at(2000).page_number, QStringLiteral("1 / 2"));
        const QImage island = screen_->view()->grab().toImage();
        const QRectF box = screen_->view()->layout_at(2000).lines.at(0).text.box;
        // あい sung, 島 not begun yet: none of the sung colour on 島.
        QCOMPARE(count(island,
                       QRectF(box.left() + box.width() * 2 / 3 + 6, box.top(), box.width() / 3 - 12,
                              box.height()),
                       KaraokeLook{}.sung),
                 0);

        screen_->set_text(QStringLiteral("[00:02:00]a\n[00:01:00]b"), text::TagForm::standard);
        const KaraokeLayout& refused = screen_->view()->layout_at(2000);
        QCOMPARE(refused.message, QStringLiteral("この歌詞はカラオケ画面に出せません。\n"
                                                 "2 行目: 前の行の始まりより早く始まります"));
        QVERIFY(refused.lines.empty());
        const QImage image = screen_->view()->grab().toImage();
        QVERIFY(count(image, refused.area, KaraokeLook{}.unsung) > 0);
    }

    // The font and both colours come back in a new window; a change is kept at once.
    void the_preferences_are_kept() {
        KaraokeLook look;
        look.sung = QColor(0xcc, 0x22, 0x88);
        look.unsung = QColor(0xee, 0xee, 0x99);
        save_karaoke_look(look);
        QCOMPARE(load_karaoke_look(), look);
        KaraokeScreen again(*clock_);
        QCOMPARE(again.view()->look(), look);
        QCOMPARE(again.preferences()->look(), look);

        QFontComboBox& box = *again.preferences()->font_box();
        box.setCurrentIndex(box.currentIndex() == 0 ? 1 : 0);
        const QString family = box.currentFont().family();
        QCOMPARE(again.view()->look().font_family, family);
        QCOMPARE(load_karaoke_look().font_family, family);
        QCOMPARE(load_karaoke_look().sung, look.sung);
    }

  private:
    std::unique_ptr<QTemporaryDir> settings_;
    std::unique_ptr<media::ManualClock> clock_;
    std::unique_ptr<KaraokeScreen> screen_;
};

QTEST_MAIN(KaraokeScreenTest)
#include "karaoke_screen_test.moc"
