#include "ui/window/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <cstdio>

#include "settings/settings_file.h"
#include "settings/window_geometry.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/files/text_files.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_tips.h"
#include "ui/window/dialogs.h"
#include "ui/window/format_parameters.h"
#include "ui/window/window_placement.h"

namespace quilmere::ui {

namespace {

// A button that triggers `command`, with the command's button text.
void add_button(QHBoxLayout* bar, QAction* command, int margin) {
    auto* button = new QPushButton(command->iconText());
    QObject::connect(button, &QPushButton::clicked, command, &QAction::trigger);
    bar->addSpacing(margin);
    bar->addWidget(button);
    bar->addSpacing(margin);
}

}  // namespace

MainWindow::MainWindow(std::shared_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogs>()),
      parameters_(new FormatParameters(this)) {
    setWindowTitle(QString::fromUtf8(APP_TITLE));
    const settings::Settings stored = settings::load_settings();
    apply_geometry(QString::fromStdString(stored.window_geometry));
    build_ui();
    accept_file_drops(input_text(), [this](const QString& path) { open_path(path); });
    set_threshold_var(QString::fromStdString(stored.threshold));
    set_line_count_var(QString::fromStdString(stored.line_count));
    // A first paste goes into the lyrics, not into the threshold entry.
    input_text()->setFocus();
}

MainWindow::~MainWindow() {
    // QWidget's destructor hides the children once this part of the window is gone; the dock
    // must not report that hiding to handlers that read the window's members.
    if (pause_dock_ != nullptr) {
        pause_dock_->disconnect(this);
    }
}

void MainWindow::build_ui() {
    create_actions();
    create_menu();

    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(create_parameter_bar(), 0, 0);
    bind_parameter_fields();
    grid->addWidget(create_section(QStringLiteral("入力")), 1, 0);
    grid->addWidget(create_command_bar(), 2, 0);
    grid->addWidget(create_section(QStringLiteral("出力")), 3, 0);
    grid->addWidget(create_bottom_bar(), 4, 0);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);
    setCentralWidget(client);
    new PauseTips(this);
    restore_view();
    restore_page_check();
    restore_tag_form();

    bind_shortcuts();
}

QWidget* MainWindow::create_parameter_bar() {
    auto* bar_widget = new QWidget;
    auto* bar = new QHBoxLayout(bar_widget);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->setSpacing(0);

    bar->addWidget(new QLabel(QStringLiteral("時間差閾値")));
    threshold_entry_ = new QLineEdit;
    const QFontMetrics metrics(threshold_entry_->font());
    // Ten digits of text plus the entry's own frame and padding.
    threshold_entry_->setFixedWidth(metrics.horizontalAdvance(QString(10, QLatin1Char('0'))) + 12);
    bar->addSpacing(5);
    bar->addWidget(threshold_entry_);
    bar->addSpacing(5);
    bar->addWidget(new QLabel(QStringLiteral("(mm:ss:SS)")));

    bar->addSpacing(15);
    bar->addWidget(new QLabel(QStringLiteral("   改行間隔")));
    line_count_choice_ = new QComboBox;
    // Editable so that it can show an interval restored from the settings that is not one of
    // its choices; read-only so that the user still only picks.
    line_count_choice_->setEditable(true);
    line_count_choice_->lineEdit()->setReadOnly(true);
    // Enter in the field would otherwise add the shown text to the choices.
    line_count_choice_->setInsertPolicy(QComboBox::NoInsert);
    line_count_choice_->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    line_count_choice_->lineEdit()->installEventFilter(this);
    bar->addWidget(line_count_choice_);
    bar->addWidget(new QLabel(QStringLiteral("行")));

    add_button(bar, commands_.reset_settings, 10);
    bar->addStretch(1);
    return bar_widget;
}

QWidget* MainWindow::create_section(const QString& label) {
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(5, 0, 5, 0);
    grid->setSpacing(0);
    grid->addWidget(new QLabel(label), 0, 0, Qt::AlignLeft);
    create_text_area(section);
    grid->addWidget(areas_.back(), 1, 0);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 1);
    return section;
}

LyricEditor* MainWindow::create_text_area(QWidget* parent) {
    auto* pane = new EditorPane(parent);
    areas_.push_back(pane);
    return pane->editor();
}

QWidget* MainWindow::create_command_bar() {
    auto* bar_widget = new QWidget;
    auto* bar = new QHBoxLayout(bar_widget);
    bar->setContentsMargins(0, 5, 0, 5);
    bar->setSpacing(0);
    add_button(bar, commands_.auto_format, 2);
    add_button(bar, commands_.insert_blank_line, 2);
    add_button(bar, commands_.remove_blank_line, 2);
    add_button(bar, commands_.remove_all_blank_lines, 2);
    bar->addStretch(1);
    add_button(bar, commands_.clear_all, 2);
    return bar_widget;
}

QWidget* MainWindow::create_bottom_bar() {
    auto* bar_widget = new QWidget;
    auto* bar = new QHBoxLayout(bar_widget);
    bar->setContentsMargins(0, 5, 0, 5);
    bar->setSpacing(0);
    add_button(bar, commands_.copy_output, 2);
    add_button(bar, commands_.save_output, 2);
    bar->addStretch(1);
    return bar_widget;
}

LyricEditor* MainWindow::input_text() const {
    return input_pane().editor();
}
LyricEditor* MainWindow::output_text() const {
    return output_pane().editor();
}

void MainWindow::bind_parameter_fields() {
    // What the user types or picks goes to the parameters; whatever sets them otherwise (the
    // settings, the chart) shows in the fields.
    connect(threshold_entry_, &QLineEdit::textChanged, parameters_,
            &FormatParameters::set_threshold_text);
    connect(line_count_choice_, &QComboBox::currentTextChanged, parameters_,
            &FormatParameters::set_line_count_text);
    const auto show_parameters = [this] {
        const QString threshold = parameters_->threshold_text();
        if (threshold_entry_->text() != threshold) {
            threshold_entry_->setText(threshold);
        }
        const QString line_count = parameters_->line_count_text();
        if (line_count_choice_->currentText() != line_count) {
            // Choosing the item passes through an empty text on the way; the parameters hear
            // only the one that was set.
            const QSignalBlocker blocker(line_count_choice_);
            line_count_choice_->setCurrentIndex(line_count_choice_->findText(line_count));
            line_count_choice_->setEditText(line_count);
        }
    };
    connect(parameters_, &FormatParameters::changed, this, show_parameters);
    show_parameters();
}

QString MainWindow::threshold_var() const {
    return parameters_->threshold_text();
}
void MainWindow::set_threshold_var(const QString& text) {
    parameters_->set_threshold_text(text);
}
QString MainWindow::line_count_var() const {
    return parameters_->line_count_text();
}
void MainWindow::set_line_count_var(const QString& text) {
    parameters_->set_line_count_text(text);
}

void MainWindow::refresh_visuals(EditorPane& pane) {
    pane.refresh_visuals();
    if (&pane == &input_pane() && pause_dock_->isVisible()) {
        pause_chart_->set_text(pane.text());
    }
}

QString MainWindow::geometry_string() const {
    return QString::fromStdString(settings::format_geometry(width(), height(), x(), y()));
}

void MainWindow::apply_geometry(const QString& geometry) {
    place_window(*this, geometry.toStdString());
}

bool MainWindow::save_settings() {
    settings::Settings current;
    current.threshold = threshold_var().toStdString();
    current.line_count = line_count_var().toStdString();
    current.window_geometry = geometry_string().toStdString();
    std::string error;
    if (settings::save_settings(current, settings::SETTINGS_FILE, &error)) {
        return true;
    }
    last_settings_error_ = QString::fromStdString(error);
    return false;
}

void MainWindow::reset_settings() {
    set_threshold_var(QString::fromUtf8(settings::DEFAULT_THRESHOLD));
    set_line_count_var(QString::fromUtf8(settings::DEFAULT_LINE_COUNT));
    if (!save_settings()) {
        dialogs_->show_error(
            this, QStringLiteral("設定を保存できませんでした: %1\n%2")
                      .arg(QString::fromUtf8(settings::SETTINGS_FILE), last_settings_error_));
    }
}

void MainWindow::on_close() {
    close();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The interval's read-only field opens the list when clicked, like a plain drop-down.
    if (watched == line_count_choice_->lineEdit() && event->type() == QEvent::MouseButtonPress) {
        line_count_choice_->showPopup();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing never waits on the settings: a failure to write them is reported and the window
    // still closes.
    if (!save_settings()) {
        std::fprintf(stderr, "quilmere: could not save %s: %s\n", settings::SETTINGS_FILE,
                     last_settings_error_.toLocal8Bit().constData());
    }
    event->accept();
}

}  // namespace quilmere::ui
