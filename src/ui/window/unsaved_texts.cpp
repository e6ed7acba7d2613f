#include "ui/window/unsaved_texts.h"

#include "ui/view_settings.h"

namespace quilmere::ui {

namespace {

const QString INPUT_KEY = QStringLiteral("unsaved/input");
const QString OUTPUT_KEY = QStringLiteral("unsaved/output");

}  // namespace

std::optional<UnsavedTexts> UnsavedTexts::kept() {
    const auto settings = view_settings();
    if (!settings->contains(OUTPUT_KEY)) {
        return std::nullopt;
    }
    return UnsavedTexts{settings->value(INPUT_KEY).toString(),
                        settings->value(OUTPUT_KEY).toString()};
}

void UnsavedTexts::keep() const {
    const auto settings = view_settings();
    settings->setValue(INPUT_KEY, input);
    settings->setValue(OUTPUT_KEY, output);
}

void UnsavedTexts::forget() {
    const auto settings = view_settings();
    settings->remove(INPUT_KEY);
    settings->remove(OUTPUT_KEY);
}

}  // namespace quilmere::ui
