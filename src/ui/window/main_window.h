#pragma once

// The main window and where its parts live, one hop from a command's name to its body (files in
// this folder unless a folder is named):
//   command_table.cpp        every command in one table: its label, the accelerator text its menu
//                            item shows, its keys and its body; menus and buttons come from it
//   menu_bar.cpp             the menus, and the window's keys winning over the editors' own
//   formatting_commands.cpp  input to output: auto_format, remove_all_blank_lines
//   editing_commands.cpp     the editors in place: undo, redo, insert_blank_line,
//                            remove_blank_line, clear_all, copy_output
//   file_commands.cpp        open_file (and open_path), open_file_with_encoding, save_output,
//                            the recent files
//   readme.cpp               open_readme
//   about_dialog.cpp         show_about
//   view_commands.cpp        show_pause_column, show_pause_chart and its dock, the threshold
//                            dragged on the chart, suggest_threshold (閾値を提案); the view's
//                            state in QSettings (restore_view)
//   page_check_commands.cpp  the page check of the output: its marks, the shortest page in the
//                            dock, go_to_next_finding (次の問題へ)
//   tag_form_commands.cpp    the formatter's choices: the タグの形式 submenu (read_standard_tags,
//                            read_lrc_tags, toggle_timed_breaks, toggle_expand_repeats) and
//                            toggle_balance_pages; the choices in QSettings (restore_tag_form),
//                            and what follows a change of them
//   timing_commands.cpp      the times themselves: shift_input_times (時刻をずらす...),
//                            convert_output_to_lrc, convert_output_to_standard
//   shift_dialog.cpp         the dialog of 時刻をずらす...
//   ui/pauses/pause_tips.cpp the tooltips over the editors: why a blank line, the pause after a
//                            line
//   main_window.cpp          start-up, layout and closing (on_close); the parameter fields,
//                            bound to format_parameters.h, and their settings (reset_settings)

#include <QMainWindow>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "ui/window/format_parameters.h"

class QAction;
class QComboBox;
class QDockWidget;
class QLineEdit;
class QMenu;
class QPushButton;

namespace quilmere::ui {

class Dialogs;
class EditorPane;
class LyricEditor;
class LineNumberGutter;
class PageMarks;
class PauseChart;
class PausePanel;

inline constexpr const char* APP_TITLE = "Quilmere v1.3";

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // One action per command, made by create_actions; the menus, the buttons and the keys all
    // trigger these.
    struct Commands {
        QAction* open_file = nullptr;
        QAction* open_file_with_encoding = nullptr;
        QAction* save_output = nullptr;
        QAction* exit = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        QAction* clear_all = nullptr;
        QAction* auto_format = nullptr;
        QAction* insert_blank_line = nullptr;
        QAction* remove_blank_line = nullptr;
        QAction* remove_all_blank_lines = nullptr;
        QAction* open_readme = nullptr;
        QAction* show_about = nullptr;
        QAction* copy_output = nullptr;
        QAction* reset_settings = nullptr;
        QAction* show_pause_column = nullptr;      // checkable
        QAction* show_pause_chart = nullptr;       // checkable
        QAction* read_standard_tags = nullptr;     // checkable; one of the two forms is checked
        QAction* read_lrc_tags = nullptr;          // checkable
        QAction* toggle_timed_breaks = nullptr;    // checkable; the LRC form only
        QAction* toggle_expand_repeats = nullptr;  // checkable; the LRC form only
        QAction* shift_input_times = nullptr;
        QAction* convert_output_to_lrc = nullptr;       // the standard form only
        QAction* convert_output_to_standard = nullptr;  // the LRC form only
        QAction* toggle_balance_pages = nullptr;        // checkable
        QAction* go_to_next_finding = nullptr;          // F8
    };

    // `dialogs` answers every dialog; null means the real Qt dialogs.
    explicit MainWindow(std::shared_ptr<Dialogs> dialogs = nullptr);
    ~MainWindow() override;

    // Input-to-output commands.
    void auto_format();
    void auto_format_shortcut() { auto_format(); }
    void remove_all_blank_lines();

    // Editing commands.
    void undo();
    void redo();
    void insert_blank_line();
    void remove_blank_line();
    void clear_all();
    void copy_output();

    // Files.
    void open_file();
    void open_file_with_encoding();
    void save_output();
    bool open_path(const QString& path);  // reads `path` into the input editor

    // View: follows its checkable action, and keeps the state in the user's preferences.
    void show_pause_column();
    void show_pause_chart();
    QDockWidget* pause_dock() const { return pause_dock_; }
    PauseChart* pause_chart() const { return pause_chart_; }
    PausePanel* pause_panel() const { return pause_panel_; }
    // 閾値を提案: the threshold where the input's pauses split, moved as a drag moves it.
    void suggest_threshold();

    // Tags: the form the texts are read in, and the LRC form's two choices.
    void read_standard_tags();
    void read_lrc_tags();
    void toggle_timed_breaks();
    void toggle_expand_repeats();
    void toggle_balance_pages();

    // Times: moving the input's (the selected lines', or all), and the output's tag form.
    void shift_input_times();
    void convert_output_to_lrc();
    void convert_output_to_standard();

    // The page check of the output: its marks, and the cursor to the next marked line.
    void go_to_next_finding();
    PageMarks& page_marks() const { return *page_marks_; }

    // Help.
    void open_readme();
    void show_about();

    // Settings.
    void reset_settings();
    bool save_settings();

    // Saves the settings and closes the window.
    void on_close();

    void refresh_visuals(EditorPane& pane);

    // The formatting parameters, which the entry and the drop-down show and edit.
    FormatParameters& parameters() const { return *parameters_; }
    // The two parameter texts, as the entry and the drop-down show them.
    QString threshold_var() const;
    void set_threshold_var(const QString& text);
    QString line_count_var() const;
    void set_line_count_var(const QString& text);

    // The window's geometry as "WxH+X+Y".
    QString geometry_string() const;

    EditorPane& input_pane() const { return *areas_[0]; }
    EditorPane& output_pane() const { return *areas_[1]; }
    LyricEditor* input_text() const;
    LyricEditor* output_text() const;
    const std::vector<EditorPane*>& areas() const { return areas_; }

    QLineEdit* threshold_entry() const { return threshold_entry_; }
    QComboBox* line_count_choice() const { return line_count_choice_; }

    const Commands& commands() const { return commands_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    enum class HistoryStep { undo, redo };
    void step_history(HistoryStep step);
    void build_ui();
    void create_actions();
    void create_menu();
    QWidget* create_parameter_bar();
    QWidget* create_section(const QString& label);
    QWidget* create_command_bar();
    QWidget* create_bottom_bar();
    void bind_shortcuts();
    void bind_parameter_fields();
    void restore_view();
    void create_pause_dock();
    void release_threshold();
    void restore_tag_form();
    void restore_page_check();
    void offer_lrc_form(const QString& path);
    void follow_format_choices();
    // 自動整形 again, where the output is as the last one left it.
    void reformat_untouched_output();
    LyricEditor* create_text_area(QWidget* parent);
    void apply_geometry(const QString& geometry);
    void fill_input(const QString& text);
    void remember_file(const QString& path);
    void update_recent_menu();
    void open_recent(const QString& path);

    std::shared_ptr<Dialogs> dialogs_;
    Commands commands_;
    std::vector<EditorPane*> areas_;
    FormatParameters* parameters_ = nullptr;
    QLineEdit* threshold_entry_ = nullptr;
    QComboBox* line_count_choice_ = nullptr;
    QString last_settings_error_;
    QDockWidget* pause_dock_ = nullptr;
    PauseChart* pause_chart_ = nullptr;
    PausePanel* pause_panel_ = nullptr;  // the dock's contents: the chart and what goes with it
    PageMarks* page_marks_ = nullptr;
    // The output as the last 自動整形 left it, and the tag choices it was made with; a moved
    // threshold or other tag choices re-format only that.
    QString formatted_output_;
    FormatParameters::FormatChoices formatted_with_;
    FormatParameters::FormatChoices shown_choices_;  // what the menu, the panes and QSettings hold
    QMenu* recent_menu_ = nullptr;                   // 最近使ったファイル
};

}  // namespace quilmere::ui
