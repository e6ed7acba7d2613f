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
#include <QStatusBar>
#include <cstdio>
#include <optional>

#include "settings/settings_file.h"
#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/files/text_files.h"
#include "ui/pauses/pause_chart.h"
#include "ui/pauses/pause_column.h"
#include "ui/pauses/pause_panel.h"
#include "ui/pauses/pause_tips.h"
#include "ui/session/session.h"
#include "ui/window/at_lines_offer.h"
#include "ui/window/dialogs.h"
#include "ui/window/document_status.h"
#include "ui/window/editing_commands.h"
#include "ui/window/export_commands.h"
#include "ui/window/file_commands.h"
#include "ui/window/formatting_commands.h"
#include "ui/window/notice_bar.h"
#include "ui/window/page_check_commands.h"
#include "ui/window/playback_commands.h"
#include "ui/window/settings_commands.h"
#include "ui/window/song_memory.h"
#include "ui/window/tag_form_commands.h"
#include "ui/window/threshold_readout.h"
#include "ui/window/timeline_commands.h"
#include "ui/window/timing_commands.h"
#include "ui/window/unsaved_texts.h"
#include "ui/window/view_commands.h"
#include "ui/window/window_placement.h"

namespace quilmere::ui {

MainWindow::MainWindow(std::shared_ptr<Dialogs> dialogs)
    : dialogs_(dialogs ? std::move(dialogs) : std::make_shared<QtDialogs>()) {
    setWindowTitle(QString::fromUtf8(APP_TITLE));
    const settings::Settings stored = settings::load_settings();
    place_window(*this, stored.window_geometry);

    // The layout: the commands and their menus, the parameter bar, the two editors with the
    // buttons between and under them, and the chart's dock.
    create_actions();
    create_menu();
    auto* client = new QWidget(this);
    auto* grid = new QGridLayout(client);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(create_parameter_bar(), 0, 0);
    notice_bar_ = new NoticeBar;
    grid->addWidget(create_section(QStringLiteral("入力"), notice_bar_), 1, 0);
    grid->addWidget(create_command_bar(), 2, 0);
    output_form_note_ = new QLabel;
    output_form_note_->hide();
    grid->addWidget(create_section(QStringLiteral("出力"), nullptr, output_form_note_), 3, 0);
    grid->addWidget(create_bottom_bar(), 4, 0);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);
    setCentralWidget(client);
    create_pause_dock();
    create_timeline_dock();
    setStatusBar(new QStatusBar);

    // The wiring: the session behind both editors, the commands over it, the views that follow
    // its signals, and the window's keys.
    session_ = new Session(input_text()->document(), output_text()->document(), this);
    bind_parameter_fields();
    create_commands();
    bind_views();
    bind_shortcuts();
    // A dropped lyric file opens as 開く opens it, a song as 曲を開く does.
    const auto open_dropped = [this](const QString& path) {
        if (is_song_file(path)) {
            playback_->open_song_path(path);
        } else {
            files_->open_path(path);
        }
    };
    accept_file_drops(input_text(), open_dropped);
    accept_file_drops(output_text(), open_dropped);
    offer_unsaved_texts();

    parameters().set_threshold_text(QString::fromStdString(stored.threshold));
    parameters().set_line_count_text(QString::fromStdString(stored.line_count));
    // A first paste goes into the lyrics, not into the threshold entry.
    input_text()->setFocus();
}

MainWindow::~MainWindow() {
    // QWidget's destructor hides the children once the commands are gone; neither the dock nor
    // the session may report anything to them then.
    pause_dock_->disconnect();
    timeline_dock_->disconnect();
    session_->disconnect();
    session_->parameters().disconnect();
}

void MainWindow::create_commands() {
    EditorPane& input = input_pane();
    EditorPane& output = output_pane();
    files_ =
        std::make_unique<FileCommands>(*session_, input, output, *dialogs_, this, recent_menu_);
    editing_ = std::make_unique<EditingCommands>(input, output);
    formatting_ = std::make_unique<FormattingCommands>(*session_, input, output, *dialogs_, this);
    formatting_->follow_confirmed_threshold(threshold_entry_);
    tag_form_ = std::make_unique<TagFormCommands>(*session_, commands_);
    timing_ = std::make_unique<TimingCommands>(*session_, input, output, *dialogs_, this);
    settings_ = std::make_unique<SettingsCommands>(parameters(), this, *dialogs_);
    exports_ = std::make_unique<ExportCommands>(*session_, *dialogs_, this);
    playback_ =
        std::make_unique<PlaybackCommands>(*session_, input, output, commands_, *dialogs_, this);
    timeline_ = std::make_unique<TimelineCommands>(*session_, output, playback_->clock(),
                                                   *timeline_dock_, commands_);
    connect(playback_.get(), &PlaybackCommands::song_changed, timeline_.get(),
            &TimelineCommands::follow_song);
    connect(files_.get(), &FileCommands::opened, playback_.get(),
            [this](const QString& path) { playback_->follow_lyrics(path); });
    connect(playback_.get(), &PlaybackCommands::said, this,
            [this](const QString& line) { statusBar()->showMessage(line, 8000); });
}

void MainWindow::bind_views() {
    for (EditorPane* pane : areas_) {
        new PauseColumn(pane->editor());
    }
    new PauseTips(*session_, input_pane(), output_pane(), this);
    // The editors colour the tags of the form each text is read in; each conversion starts from
    // the form the output is read in, which its label names where it differs.
    const auto follow_form = [this] {
        const text::TagForm output = session_->output_form();
        input_text()->set_tag_form(parameters().tag_form());
        output_text()->set_tag_form(output);
        commands_.convert_output_to_lrc->setEnabled(output == text::TagForm::standard);
        commands_.convert_output_to_standard->setEnabled(output == text::TagForm::lrc);
        const bool differs = output != parameters().tag_form();
        output_form_note_->setText(!differs ? QString()
                                   : output == text::TagForm::lrc
                                       ? QStringLiteral("（LRC [mm:ss.xx] として読んでいます）")
                                       : QStringLiteral("（標準 [mm:ss:SS] として読んでいます）"));
        output_form_note_->setVisible(differs);
    };
    connect(session_, &Session::parameters_changed, this, follow_form);
    connect(session_, &Session::output_form_changed, this, follow_form);
    follow_form();
    views_ = std::make_unique<ViewCommands>(*session_, input_pane(), output_pane(), *pause_dock_,
                                            *pause_panel_, *notice_bar_, commands_);
    page_check_ =
        std::make_unique<PageCheckCommands>(session_->page_marks(), output_pane(), *pause_panel_);
    connect(files_.get(), &FileCommands::opened, this,
            [this](const QString& path) { views_->offer_lrc_form(path); });
    connect(pause_chart(), &PauseChart::threshold_released, this,
            [this] { formatting_->reformat_untouched_output(); });
    document_status_ = new DocumentStatus(*session_, *files_, statusBar());
    new AtLinesOffer(input_text()->document(), parameters(), *files_, *notice_bar_,
                     commands_.toggle_at_lines_apart, this);
}

void MainWindow::offer_unsaved_texts() {
    const std::optional<UnsavedTexts> kept = UnsavedTexts::kept();
    if (!kept) {
        return;
    }
    notice_bar_->offer({QStringLiteral("unsaved"),
                        QStringLiteral("前回保存しなかった出力があります"),
                        {QStringLiteral("復元"), QStringLiteral("破棄")},
                        [this, texts = *kept](int answer) {
                            if (answer == 0) {
                                input_pane().replace_text(texts.input);
                                output_pane().replace_text(texts.output);
                            }
                            UnsavedTexts::forget();
                        }});
}

FormatParameters& MainWindow::parameters() const {
    return session_->parameters();
}

PauseChart* MainWindow::pause_chart() const {
    return pause_panel_->chart();
}

PageMarks& MainWindow::page_marks() const {
    return session_->page_marks();
}

void MainWindow::add_button(QHBoxLayout* bar, QAction* command, int margin) {
    // A button that triggers `command`, with the command's button text.
    auto* button = new QPushButton(command->iconText());
    // Clicked, it leaves the keyboard focus where it was, so that 元に戻す after クリア undoes
    // in the editor the user was in; Tab still reaches it.
    button->setFocusPolicy(Qt::TabFocus);
    connect(button, &QPushButton::clicked, command, &QAction::trigger);
    bar->addSpacing(margin);
    bar->addWidget(button);
    bar->addSpacing(margin);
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
    threshold_readout_ = new QLabel;
    // Its own width where the bar has room, and none asked for: a narrow window keeps its fields,
    // and the chart's dock its width (a minimum set by hand wins over the text's).
    threshold_readout_->setMinimumWidth(1);
    threshold_readout_->setIndent(8);
    bar->addWidget(threshold_readout_);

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

QWidget* MainWindow::create_section(const QString& label, QWidget* above_editor,
                                    QWidget* beside_label) {
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(5, 0, 5, 0);
    grid->setSpacing(0);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(6);
    heading->addWidget(new QLabel(label));
    if (beside_label != nullptr) {
        heading->addWidget(beside_label);
    }
    heading->addStretch(1);
    grid->addLayout(heading, 0, 0);
    if (above_editor != nullptr) {
        grid->addWidget(above_editor, 1, 0);
    }
    areas_.push_back(new EditorPane(section));
    grid->addWidget(areas_.back(), 2, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    return section;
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

void MainWindow::create_pause_dock() {
    pause_dock_ = new QDockWidget(QStringLiteral("間の分布"), this);
    pause_dock_->setObjectName(QStringLiteral("pause_chart"));
    pause_dock_->setFeatures(QDockWidget::DockWidgetClosable);
    pause_dock_->setAllowedAreas(Qt::RightDockWidgetArea);
    pause_panel_ = new PausePanel(pause_dock_);
    pause_dock_->setWidget(pause_panel_);
    addDockWidget(Qt::RightDockWidgetArea, pause_dock_);
    pause_dock_->hide();
}

void MainWindow::create_timeline_dock() {
    timeline_dock_ = new QDockWidget(QStringLiteral("タイムライン"), this);
    timeline_dock_->setObjectName(QStringLiteral("timeline"));
    timeline_dock_->setFeatures(QDockWidget::DockWidgetClosable);
    timeline_dock_->setAllowedAreas(Qt::BottomDockWidgetArea);
    addDockWidget(Qt::BottomDockWidgetArea, timeline_dock_);
    timeline_dock_->hide();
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
    FormatParameters* parameters = &this->parameters();
    connect(threshold_entry_, &QLineEdit::textChanged, parameters,
            &FormatParameters::set_threshold_text);
    connect(line_count_choice_, &QComboBox::currentTextChanged, parameters,
            &FormatParameters::set_line_count_text);
    const auto show_parameters = [this, parameters] {
        const QString threshold = parameters->threshold_text();
        if (threshold_entry_->text() != threshold) {
            threshold_entry_->setText(threshold);
        }
        show_threshold_meaning(*threshold_readout_, parameters->threshold());
        const QString line_count = parameters->line_count_text();
        if (line_count_choice_->currentText() != line_count) {
            // Choosing the item passes through an empty text on the way; the parameters hear
            // only the one that was set.
            const QSignalBlocker blocker(line_count_choice_);
            line_count_choice_->setCurrentIndex(line_count_choice_->findText(line_count));
            line_count_choice_->setEditText(line_count);
        }
    };
    connect(parameters, &FormatParameters::changed, this, show_parameters);
    show_parameters();
}

QString MainWindow::geometry_string() const {
    return ui::geometry_string(*this);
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
    // Closing asks nothing and loses nothing: an output that was not saved is kept, with the
    // input it goes with, for the next start to offer back.
    if (session_->output_unsaved()) {
        UnsavedTexts{session_->input_text(), session_->output_text()}.keep();
    } else if (!notice_bar_->offers(QStringLiteral("unsaved"))) {
        UnsavedTexts::forget();
    }
    // Closing never waits on the settings: a failure to write them is reported and the window
    // still closes.
    if (!settings_->save_settings()) {
        std::fprintf(stderr, "quilmere: could not save %s: %s\n", settings::SETTINGS_FILE,
                     settings_->last_error().toLocal8Bit().constData());
    }
    event->accept();
}

}  // namespace quilmere::ui
