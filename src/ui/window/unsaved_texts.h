#pragma once

#include <QString>
#include <optional>

namespace quilmere::ui {

// Both editors' texts, kept in the user's preferences when the window closes with an output
// that was not saved, so that closing asks nothing and still loses nothing.
struct UnsavedTexts {
    QString input;
    QString output;

    // What the last window kept, if anything.
    static std::optional<UnsavedTexts> kept();
    void keep() const;
    static void forget();
};

}  // namespace quilmere::ui
