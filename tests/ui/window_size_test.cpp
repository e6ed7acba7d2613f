// The window's size on screens smaller than the size it was saved with, on the real window: a
// laptop screen beside a big one, and one screen at a scale factor of 1.5.

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <cstring>
#include <vector>

#include "settings/settings_file.h"
#include "window_fixture.h"

using namespace quilmere::ui;
using namespace quilmere::ui::testing;

namespace {

// The offscreen platform's screens, in device pixels; the first by name is the primary.
constexpr char TWO_SCREENS[] = R"({"screens": [
    {"name": "monitor", "x": 1280, "y": 0, "width": 2560, "height": 1600},
    {"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 720}]})";
constexpr char ONE_SCREEN[] = R"({"screens": [
    {"name": "scaled", "x": 0, "y": 0, "width": 1600, "height": 1000}]})";

QSize frame_extra(const QWidget& window) {
    return window.frameGeometry().size() - window.size();
}

// The window, frame and all, lies within its screen's available area.
bool within_screen(const QWidget& window) {
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

// The window from the saved geometry, shown.
MainWindow& start(FreshWindow& fresh, const QString& geometry) {
    write_file(fresh.directory.file(QStringLiteral("settings.json")),
               QStringLiteral(R"({"window_geometry": "%1"})").arg(geometry).toUtf8());
    return fresh.show();
}

// What closing writes for the window's size and place.
QString saved_geometry(FreshWindow& fresh) {
    fresh.window->close();
    return QString::fromStdString(quilmere::settings::load_settings().window_geometry);
}

}  // namespace

// A 1280×720 laptop screen (the primary), and a 2560×1600 monitor to its right.
class TwoScreensTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1280, 720));
    }

    // The saved size where it fits the screen the window opens on, else as much of it as fits
    // each way; what closing saves is the size the window had.
    void the_size_fits_the_screen_at_start_data() {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QSize>("largest");  // before the frame is taken off
        QTest::newRow("default size") << QStringLiteral("1400x900") << QSize(1280, 720);
        QTest::newRow("saved on a bigger screen")
            << QStringLiteral("2400x1600+100+50") << QSize(1280, 720);
        QTest::newRow("only too tall") << QStringLiteral("1000x1600+100+50") << QSize(1000, 720);
        QTest::newRow("fits") << QStringLiteral("800x600+100+50") << QSize(800, 600);
        QTest::newRow("on the monitor") << QStringLiteral("2400x1600+1300+0") << QSize(2400, 1600);
        QTest::newRow("from the right edge")
            << QStringLiteral("2400x1600-0-0") << QSize(2400, 1600);
    }
    void the_size_fits_the_screen_at_start() {
        QFETCH(QString, geometry);
        QFETCH(QSize, largest);
        FreshWindow fresh;
        MainWindow& window = start(fresh, geometry);
        const QSize frame = frame_extra(window);
        const QSize expected =
            largest.boundedTo(window.screen()->availableGeometry().size() - frame);
        QCOMPARE(window.size(), expected);
        QVERIFY2(within_screen(window), qPrintable(window.geometry_string()));
        if (geometry == QStringLiteral("800x600+100+50")) {
            QCOMPARE(window.pos(), QPoint(100, 50));
        }
        const QString saved = saved_geometry(fresh);
        QVERIFY2(
            saved.startsWith(QStringLiteral("%1x%2+").arg(expected.width()).arg(expected.height())),
            qPrintable(saved));
    }

    // Moved from the monitor to the laptop's screen, the window shrinks to fit it and keeps that
    // size when it goes back.
    void moving_to_a_smaller_screen_shrinks_the_window() {
        FreshWindow fresh;
        MainWindow& window = start(fresh, QStringLiteral("2000x1200+1400+100"));
        QCOMPARE(window.screen()->name(), QStringLiteral("monitor"));
        QCOMPARE(window.size(), QSize(2000, 1200));
        window.move(100, 0);
        QTRY_COMPARE(window.screen()->name(), QStringLiteral("laptop"));
        const QSize fitted = QSize(1280, 720) - frame_extra(window);
        QTRY_COMPARE(window.size(), fitted);
        window.move(1400, 100);
        QTRY_COMPARE(window.screen()->name(), QStringLiteral("monitor"));
        QCOMPARE(window.size(), fitted);
        QVERIFY(saved_geometry(fresh).startsWith(
            QStringLiteral("%1x%2+").arg(fitted.width()).arg(fitted.height())));
    }
};

// One 1600×1000 screen at a scale factor of 1.5: 1067×667 logical pixels.
class ScaledScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1067, 667));
    }

    void the_size_fits_the_scaled_screen_data() {
        QTest::addColumn<QString>("geometry");
        QTest::addColumn<QSize>("largest");
        QTest::newRow("default size") << QStringLiteral("1400x900") << QSize(1067, 667);
        QTest::newRow("saved unscaled") << QStringLiteral("1400x900+0+0") << QSize(1067, 667);
        QTest::newRow("fits") << QStringLiteral("900x600+20+10") << QSize(900, 600);
    }
    void the_size_fits_the_scaled_screen() {
        QFETCH(QString, geometry);
        QFETCH(QSize, largest);
        FreshWindow fresh;
        MainWindow& window = start(fresh, geometry);
        const QSize expected = largest.boundedTo(QSize(1067, 667) - frame_extra(window));
        QCOMPARE(window.size(), expected);
        QVERIFY2(within_screen(window), qPrintable(window.geometry_string()));
        QVERIFY(saved_geometry(fresh).startsWith(
            QStringLiteral("%1x%2+").arg(expected.width()).arg(expected.height())));
    }
};

// `--scaled` picks the scaled screen; the platform is set before the application starts.
int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    const bool scaled = argc > 1 && std::strcmp(argv[1], "--scaled") == 0;
    if (scaled) {
        arguments.erase(arguments.begin() + 1);
    }
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    write_file(config, scaled ? ONE_SCREEN : TWO_SCREENS);
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    if (scaled) {
        qputenv("QT_SCALE_FACTOR", "1.5");
    }
    int count = static_cast<int>(arguments.size());
    QApplication app(count, arguments.data());
    if (scaled) {
        ScaledScreenTest test;
        return QTest::qExec(&test, count, arguments.data());
    }
    TwoScreensTest test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "window_size_test.moc"
