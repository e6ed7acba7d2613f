// Shows the karaoke screen on the sample song for a screenshot (scripts/karaoke_screenshot.sh):
// a large window mid-wipe with readings, and a small one in the countdown; with --full, one
// window full screen mid-wipe. Quits after the given seconds (default 3).
//   karaoke_screenshot [--full] [SECONDS]

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "karaoke_song.h"
#include "media/playback_clock.h"
#include "ui/karaoke/karaoke_screen.h"

using namespace quilmere;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The user's own colours and font stay out of the picture.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const QStringList arguments = app.arguments().mid(1);
    const bool full = arguments.contains(QStringLiteral("--full"));
    double seconds = 3;
    for (const QString& argument : arguments) {
        bool number = false;
        const double value = argument.toDouble(&number);
        seconds = number ? value : seconds;
    }
    const QString song = QString::fromUtf8(bench::KARAOKE_SONG.data(),
                                           static_cast<qsizetype>(bench::KARAOKE_SONG.size()));
    media::ManualClock wipe_clock;
    media::ManualClock countdown_clock;
    wipe_clock.seek(bench::KARAOKE_MID_WIPE);
    countdown_clock.seek(bench::KARAOKE_COUNTDOWN);
    ui::KaraokeScreen large(wipe_clock);
    large.set_text(song, text::TagForm::standard);
    std::unique_ptr<ui::KaraokeScreen> small;
    if (full) {
        large.showFullScreen();
    } else {
        large.setGeometry(20, 40, 1240, 740);
        large.show();
        small = std::make_unique<ui::KaraokeScreen>(countdown_clock);
        small->set_text(song, text::TagForm::standard);
        small->setGeometry(1290, 40, 600, 400);
        small->show();
    }
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QApplication::quit);
    return app.exec();
}
