#pragma once

class QAction;

namespace quilmere::ui {

// One action per command, made by the command table (command_table.cpp); the menus, the buttons
// and the keys all trigger these.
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
    QAction* toggle_at_lines_apart = nullptr;       // checkable
    QAction* export_ass = nullptr;                  // ファイル → 書き出し
    QAction* export_srt = nullptr;
    QAction* export_vtt = nullptr;
    QAction* open_song = nullptr;               // ファイル → 曲を開く...
    QAction* close_song = nullptr;              // enabled while a song is open
    QAction* play_pause = nullptr;              // 再生: F5
    QAction* stop = nullptr;                    // Shift+F5
    QAction* play_from_cursor = nullptr;        // F6
    QAction* back = nullptr;                    // Alt+Left
    QAction* forward = nullptr;                 // Alt+Right
    QAction* play_at_full_speed = nullptr;      // checkable, one of the three speeds
    QAction* play_at_three_quarters = nullptr;  // checkable
    QAction* play_at_half_speed = nullptr;      // checkable
    QAction* show_karaoke_screen = nullptr;     // 表示 → カラオケ画面
    QAction* show_timeline = nullptr;           // checkable: 表示 → タイムライン
    QAction* follow_position = nullptr;         // checkable: 再生 → 再生位置を追う
};

}  // namespace quilmere::ui
