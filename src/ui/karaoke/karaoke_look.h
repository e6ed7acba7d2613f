#pragma once

#include <QColor>
#include <QString>

namespace quilmere::ui {

// How the karaoke screen draws: the Japanese convention, unsung text white with a dark outline
// and sung text in a strong colour with a white outline, on a dark ground. The two text colours
// and the font family are the user's, kept in the preferences; the outlines and the ground are
// fixed so that any choice stays readable.
struct KaraokeLook {
    QColor sung{0x1f, 0x5f, 0xff};
    QColor unsung{Qt::white};
    QString font_family;  // empty: the default family, see drawn_family

    static inline const QColor SUNG_OUTLINE{Qt::white};
    static inline const QColor UNSUNG_OUTLINE{0x00, 0x00, 0x00};
    static inline const QColor GROUND{0x28, 0x28, 0x30};
    static inline const QColor NOTE{0xc8, 0xc8, 0xd0};     // the page number
    static inline const QColor WARNING{0xff, 0xc0, 0x40};  // the page's findings

    friend bool operator==(const KaraokeLook&, const KaraokeLook&) = default;
};

// The family the screen draws in: the chosen one, or else the application's font where it has
// Japanese glyphs, or else a family that has them (a Japanese sans-serif one where there is).
QString drawn_family(const KaraokeLook& look);

// From the preferences; what is missing or no colour stays as the defaults.
KaraokeLook load_karaoke_look();
void save_karaoke_look(const KaraokeLook& look);

}  // namespace quilmere::ui
