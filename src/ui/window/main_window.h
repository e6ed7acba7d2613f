#pragma once

// The main window: where the window is laid out and its parts are wired. One hop from a
// command's name to its body (files in this folder unless a folder is named):
//   command_table.cpp        every command in one table: its label, the accelerator text its menu
//                            item shows, its keys and its body; menus and buttons come from it
//   menu_bar.cpp             the menus, and the window's keys winning over the editors' own
//   formatting_commands.cpp  input to output: auto_format, remove_all_blank_lines, and the
//                            untouched output following the parameters
//   editing_commands.cpp     the editors in place: undo, redo, insert_blank_line,
//                            remove_blank_line, clear_all, copy_output
//   file_commands.cpp        open_file (and open_path), open_file_with_encoding, save_output,
//                            the recent files
//   export_commands.cpp      export_ass, export_srt, export_vtt (書き出し)
//   playback_commands.cpp    the 再生 menu, open_song and close_song, show_karaoke_screen
//   timeline_commands.cpp    show_timeline and its dock: the transport's line, the timeline
//   readme.cpp               open_readme
//   about_dialog.cpp         show_about
//   view_commands.cpp        show_pause_column, show_pause_chart and its dock, the threshold
//                            dragged on the chart, suggest_threshold (閾値を提案); the view's
//                            state in QSettings
//   page_check_commands.cpp  the page check of the output: its marks, the shortest page in the
//                            dock, go_to_next_finding (次の問題へ)
//   tag_form_commands.cpp    the formatter's choices: the タグの形式 submenu (read_standard_tags,
//                            read_lrc_tags, toggle_timed_breaks, toggle_expand_repeats) and
//                            toggle_balance_pages; the choices in QSettings
//   timing_commands.cpp      the times themselves: shift_input_times (時刻をずらす...),
//                            convert_output_to_lrc, convert_output_to_standard
//   shift_dialog.cpp         the dialog of 時刻をずらす...
//   settings_commands.cpp    reset_settings, and settings.json written on closing
//   notice_bar.cpp           the bar above the input and its offers
//   document_status.cpp      the status bar: the input's file, the output saved or not
//   unsaved_texts.cpp        the texts kept on closing with an unsaved output, offered back
//   main_window.cpp          start-up, layout, wiring and closing (exit); the parameter fields,
//                            bound to ui/session/format_parameters.h
//   ui/pauses/pause_tips.cpp the tooltips over the editors: why a blank line, the pause after a
//                            line
//   ui/session/session.cpp   what the commands and views share, and the signals of its changes

#include <QMainWindow>
#include <QString>
#include <memory>
#include <vector>

#include "ui/window/commands.h"

class QComboBox;
class QDockWidget;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace quilmere::ui {

class Dialogs;
class DocumentStatus;
class EditingCommands;
class EditorPane;
class ExportCommands;
class FileCommands;
class FormatParameters;
class FormattingCommands;
class LyricEditor;
class NoticeBar;
class PageCheckCommands;
class PageMarks;
class PlaybackCommands;
class PauseChart;
class PausePanel;
class Session;
class SettingsCommands;
class TagFormCommands;
class TimelineCommands;
class TimingCommands;
class ViewCommands;

inline constexpr const char* APP_TITLE = "Quilmere v1.3";

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `dialogs` answers every dialog; null means the real Qt dialogs.
    explicit MainWindow(std::shared_ptr<Dialogs> dialogs = nullptr);
    ~MainWindow() override;

    const Commands& commands() const { return commands_; }
    Session& session() const { return *session_; }
    // The formatting parameters, which the entry and the drop-down show and edit.
    FormatParameters& parameters() const;
    FileCommands& files() const { return *files_; }
    PlaybackCommands& playback() const { return *playback_; }
    TimelineCommands& timeline() const { return *timeline_; }
    QDockWidget* timeline_dock() const { return timeline_dock_; }

    EditorPane& input_pane() const { return *areas_[0]; }
    EditorPane& output_pane() const { return *areas_[1]; }
    LyricEditor* input_text() const;
    LyricEditor* output_text() const;
    const std::vector<EditorPane*>& areas() const { return areas_; }
    QLineEdit* threshold_entry() const { return threshold_entry_; }
    // What the threshold's text means, beside it: 「= 3.05 秒」, or 「形式が違います」.
    QLabel* threshold_readout() const { return threshold_readout_; }
    QComboBox* line_count_choice() const { return line_count_choice_; }
    QDockWidget* pause_dock() const { return pause_dock_; }
    // The bar above the input that offers choices about the text at hand.
    NoticeBar* notice_bar() const { return notice_bar_; }
    DocumentStatus& document_status() const { return *document_status_; }
    // Beside the output's label: the form the output is read in, shown where it differs.
    QLabel* output_form_note() const { return output_form_note_; }
    PausePanel* pause_panel() const { return pause_panel_; }
    PauseChart* pause_chart() const;
    PageMarks& page_marks() const;

    // The window's geometry as "WxH+X+Y".
    QString geometry_string() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Layout.
    void create_actions();
    void create_menu();
    QWidget* create_parameter_bar();
    QWidget* create_section(const QString& label, QWidget* above_editor = nullptr,
                            QWidget* beside_label = nullptr);
    QWidget* create_command_bar();
    QWidget* create_bottom_bar();
    void create_pause_dock();
    void create_timeline_dock();
    void add_button(QHBoxLayout* bar, QAction* command, int margin);
    // Wiring.
    void create_commands();
    void bind_parameter_fields();
    void bind_views();
    void bind_shortcuts();
    void offer_unsaved_texts();

    std::shared_ptr<Dialogs> dialogs_;
    Commands commands_;
    std::vector<EditorPane*> areas_;
    QLineEdit* threshold_entry_ = nullptr;
    QLabel* threshold_readout_ = nullptr;
    QComboBox* line_count_choice_ = nullptr;
    QDockWidget* pause_dock_ = nullptr;
    QDockWidget* timeline_dock_ = nullptr;
    PausePanel* pause_panel_ = nullptr;  // the dock's contents: the chart and what goes with it
    QMenu* recent_menu_ = nullptr;       // 最近使ったファイル
    NoticeBar* notice_bar_ = nullptr;
    QLabel* output_form_note_ = nullptr;  // beside 出力: the form it is read in, where it differs
    DocumentStatus* document_status_ = nullptr;
    Session* session_ = nullptr;

    std::unique_ptr<FileCommands> files_;
    std::unique_ptr<EditingCommands> editing_;
    std::unique_ptr<FormattingCommands> formatting_;
    std::unique_ptr<TagFormCommands> tag_form_;
    std::unique_ptr<TimingCommands> timing_;
    std::unique_ptr<ViewCommands> views_;
    std::unique_ptr<PageCheckCommands> page_check_;
    std::unique_ptr<SettingsCommands> settings_;
    std::unique_ptr<ExportCommands> exports_;
    std::unique_ptr<PlaybackCommands> playback_;
    std::unique_ptr<TimelineCommands> timeline_;
};

}  // namespace quilmere::ui
