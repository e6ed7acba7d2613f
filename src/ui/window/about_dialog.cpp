#include "ui/window/about_dialog.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "ui/window/dialogs.h"
#include "ui/window/main_window.h"

// The author and the two addresses come from the build (src/ui/CMakeLists.txt).
#if !defined(QUILMERE_AUTHOR) || !defined(QUILMERE_X_URL) || !defined(QUILMERE_YOUTUBE_URL)
#error "QUILMERE_AUTHOR, QUILMERE_X_URL and QUILMERE_YOUTUBE_URL must be defined"
#endif

namespace quilmere::ui {

namespace {

// A title and a close button only: the size is fixed and there is nothing to minimise.
constexpr Qt::WindowFlags ABOUT_WINDOW_FLAGS =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// A label that acts as a link: a left click on it runs `on_click`.
class LinkLabel : public QLabel {
  public:
    LinkLabel(const QString& text, std::function<void()> on_click, QWidget* parent)
        : QLabel(text, parent), on_click_(std::move(on_click)) {}

  protected:
    // Like a button: the click counts when the release is still over the label.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            on_click_();
        }
    }

  private:
    std::function<void()> on_click_;
};

int floor_div(int numerator, int denominator) {
    const int quotient = numerator / denominator;
    const bool inexact = quotient * denominator != numerator;
    return inexact && ((numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

QFont font_of(const QWidget& widget, int point_size, bool bold, bool underline = false) {
    QFont font = widget.font();
    font.setPointSize(point_size);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

QLabel* plain_label(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* link_label(const QString& address, Dialogs& dialogs, QWidget* parent) {
    auto* label = new LinkLabel(
        address, [&dialogs, address] { dialogs.open_url(QUrl(address)); }, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font_of(*label, 9, false, true));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

}  // namespace

AboutInfo build_about_info() {
    return {QStringLiteral(QUILMERE_AUTHOR), QStringLiteral(QUILMERE_X_URL),
            QStringLiteral(QUILMERE_YOUTUBE_URL)};
}

QPoint centred_position(const QRect& owner, const QSize& dialog) {
    return {owner.x() + floor_div(owner.width() - dialog.width(), 2),
            owner.y() + floor_div(owner.height() - dialog.height(), 2)};
}

AboutDialog::AboutDialog(QWidget* main_window, Dialogs& dialogs, const AboutInfo& info)
    : QDialog(main_window, ABOUT_WINDOW_FLAGS) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    const QString title = main_window != nullptr ? main_window->windowTitle() : QString();
    setWindowTitle(title);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->setSpacing(0);
    const auto add = [layout](QWidget* widget) { layout->addWidget(widget, 0, Qt::AlignHCenter); };

    QLabel* title_label = plain_label(title, this);
    title_label->setFont(font_of(*title_label, 12, true));
    layout->addSpacing(15);
    add(title_label);
    layout->addSpacing(10);

    add(plain_label(QStringLiteral("作者名：") + info.author, this));
    add(plain_label(QString(), this));  // one blank line of text

    QLabel* x_heading = plain_label(QStringLiteral("X"), this);
    x_heading->setFont(font_of(*x_heading, 10, true));
    add(x_heading);
    add(link_label(info.x_url, dialogs, this));
    add(plain_label(QString(), this));  // one blank line of text

    QLabel* youtube_heading = plain_label(QStringLiteral("YouTube"), this);
    youtube_heading->setFont(font_of(*youtube_heading, 10, true));
    add(youtube_heading);
    add(link_label(info.youtube_url, dialogs, this));

    auto* close_button = new QPushButton(QStringLiteral("閉じる"), this);
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
    layout->addSpacing(15);
    add(close_button);
    layout->addSpacing(15);
    layout->addStretch(1);  // spare height stays below the button

    // 500 x 260, or more when the fonts need it, and never resized after that.
    layout->activate();
    setFixedSize(QSize(ABOUT_WIDTH, ABOUT_HEIGHT).expandedTo(minimumSizeHint()));
}

AboutDialog* show_about_dialog(QWidget* main_window, Dialogs& dialogs, const AboutInfo& info) {
    auto* dialog = new AboutDialog(main_window, dialogs, info);
    if (main_window != nullptr) {
        // Window contents on window contents: the title bars, alike, cancel out.
        dialog->setGeometry(
            QRect(centred_position(main_window->geometry(), dialog->size()), dialog->size()));
    }
    dialog->show();
    dialog->activateWindow();  // the keyboard focus goes into the dialog
    return dialog;
}

}  // namespace quilmere::ui
