#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QList>
#include <functional>
#include <memory>
#include <utility>

#include "ui/window/about_dialog.h"
#include "ui/window/editing_commands.h"
#include "ui/window/export_commands.h"
#include "ui/window/file_commands.h"
#include "ui/window/formatting_commands.h"
#include "ui/window/main_window.h"
#include "ui/window/page_check_commands.h"
#include "ui/window/playback_commands.h"
#include "ui/window/readme.h"
#include "ui/window/settings_commands.h"
#include "ui/window/tag_form_commands.h"
#include "ui/window/timeline_commands.h"
#include "ui/window/timing_commands.h"
#include "ui/window/view_commands.h"

namespace quilmere::ui {

namespace {

// One command as the user meets it.
struct CommandRow {
    const char* label;              // the menu item's text, and the button's
    const char* accelerator = "";   // shown beside the menu item; display text only
    QList<QKeySequence> keys = {};  // bound on the window, whatever has the focus
    const char* button = nullptr;   // the button's text, where it is shorter than the menu's
    bool checkable = false;         // an item that is on or off
};

QAction* make_command(QWidget* window, const CommandRow& row, std::function<void()> body) {
    const QString label = QString::fromUtf8(row.label);
    const QString accelerator = QString::fromUtf8(row.accelerator);
    // The accelerator goes into the text after a tab, which the menu shows at the right, and not
    // the key itself: "Ctrl+Enter" stands for two keys, and "Alt+F4" belongs to the window system.
    auto* action = new QAction(
        accelerator.isEmpty() ? label : label + QLatin1Char('\t') + accelerator, window);
    action->setIconText(row.button != nullptr ? QString::fromUtf8(row.button) : label);
    action->setShortcuts(row.keys);
    action->setCheckable(row.checkable);
    action->setShortcutContext(Qt::WindowShortcut);
    // On the window itself, so that its keys act whether or not a menu holds the action.
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, window, std::move(body));
    return action;
}

// The body of a command of a group: `method` of the group that `group` holds when the command
// runs. The groups are made after the actions, which they show.
template <class Group>
std::function<void()> run(const std::unique_ptr<Group>& group, void (Group::*method)()) {
    return [&group, method] { ((*group).*method)(); };
}

}  // namespace

void MainWindow::create_actions() {
    const QKeySequence ctrl_return(Qt::CTRL | Qt::Key_Return);
    const QKeySequence ctrl_enter(
        QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter));
    const auto row = [this](const CommandRow& command, std::function<void()> body) {
        return make_command(this, command, std::move(body));
    };
    // Every command of the window: its label, the accelerator its menu item shows, its keys (the
    // letters without Shift), the button's text where it differs, and the body that runs it.
    // clang-format off
    commands_ = Commands{
        .open_file =              row({"開く...", "Ctrl+O", {Qt::CTRL | Qt::Key_O}},                 run(files_, &FileCommands::open_file)),
        .open_file_with_encoding = row({"文字コードを指定して開く..."},                               run(files_, &FileCommands::open_file_with_encoding)),
        .save_output =            row({"名前を付けて保存...", "Ctrl+S", {Qt::CTRL | Qt::Key_S}, "保存"}, run(files_, &FileCommands::save_output)),
        .exit =                   row({"終了", "Alt+F4"},                                              [this] { close(); }),
        .undo =                   row({"元に戻す", "Ctrl+Z", {Qt::CTRL | Qt::Key_Z}},                  run(editing_, &EditingCommands::undo)),
        .redo =                   row({"やり直す", "Ctrl+Y", {Qt::CTRL | Qt::Key_Y}},                  run(editing_, &EditingCommands::redo)),
        .clear_all =              row({"クリア"},                                                      run(editing_, &EditingCommands::clear_all)),
        .auto_format =            row({"自動整形", "Ctrl+D", {Qt::CTRL | Qt::Key_D}},                  run(formatting_, &FormattingCommands::auto_format)),
        .insert_blank_line =      row({"手動空行挿入", "Ctrl+Enter", {ctrl_return, ctrl_enter}},        run(editing_, &EditingCommands::insert_blank_line)),
        .remove_blank_line =      row({"手動空行削除"},                                                run(editing_, &EditingCommands::remove_blank_line)),
        .remove_all_blank_lines = row({"全空行削除"},                                                  run(formatting_, &FormattingCommands::remove_all_blank_lines)),
        .open_readme =            row({"Read Me"},                                                     [this] { open_readme(this, *dialogs_); }),
        .show_about =             row({"バージョン情報"},                                              [this] { show_about_dialog(this, *dialogs_); }),
        .copy_output =            row({"コピー"},                                                      run(editing_, &EditingCommands::copy_output)),
        .reset_settings =         row({"デフォルトに戻す"},                                            run(settings_, &SettingsCommands::reset_settings)),
        .show_pause_column =      row({"行間の間を表示", "", {}, nullptr, true},                        run(views_, &ViewCommands::show_pause_column)),
        .show_pause_chart =       row({"間の分布", "", {}, nullptr, true},                              run(views_, &ViewCommands::show_pause_chart)),
        .read_standard_tags =     row({"標準 [mm:ss:SS]", "", {}, nullptr, true},                       run(tag_form_, &TagFormCommands::read_standard_tags)),
        .read_lrc_tags =          row({"LRC [mm:ss.xx]", "", {}, nullptr, true},                        run(tag_form_, &TagFormCommands::read_lrc_tags)),
        .toggle_timed_breaks =    row({"空行に時刻を付ける", "", {}, nullptr, true},                    run(tag_form_, &TagFormCommands::toggle_timed_breaks)),
        .toggle_expand_repeats =  row({"繰り返し行を展開する", "", {}, nullptr, true},                  run(tag_form_, &TagFormCommands::toggle_expand_repeats)),
        .shift_input_times =      row({"時刻をずらす..."},                                             run(timing_, &TimingCommands::shift_input_times)),
        .convert_output_to_lrc =  row({"出力を LRC に変換"},                                           run(timing_, &TimingCommands::convert_output_to_lrc)),
        .convert_output_to_standard = row({"出力を標準の形式に変換"},                                  run(timing_, &TimingCommands::convert_output_to_standard)),
        .toggle_balance_pages =   row({"ページを均等に分ける", "", {}, nullptr, true},                  run(tag_form_, &TagFormCommands::toggle_balance_pages)),
        .go_to_next_finding =     row({"次の問題へ", "F8", {Qt::Key_F8}},                               run(page_check_, &PageCheckCommands::go_to_next_finding)),
        .toggle_at_lines_apart =  row({"@ 行を歌詞と分ける", "", {}, nullptr, true},                 run(tag_form_, &TagFormCommands::toggle_at_lines_apart)),
        .export_ass =             row({"ASS カラオケ字幕 (*.ass)..."},                                 run(exports_, &ExportCommands::export_ass)),
        .export_srt =             row({"SRT 字幕 (*.srt)..."},                                         run(exports_, &ExportCommands::export_srt)),
        .export_vtt =             row({"WebVTT 字幕 (*.vtt)..."},                                      run(exports_, &ExportCommands::export_vtt)),
        .open_song =              row({"曲を開く..."},                                                 run(playback_, &PlaybackCommands::open_song)),
        .close_song =             row({"曲を閉じる"},                                                  run(playback_, &PlaybackCommands::close_song)),
        .play_pause =             row({"再生 / 一時停止", "F5", {Qt::Key_F5}},                          run(playback_, &PlaybackCommands::play_pause)),
        .stop =                   row({"停止", "Shift+F5", {Qt::SHIFT | Qt::Key_F5}},                   run(playback_, &PlaybackCommands::stop)),
        .play_from_cursor =       row({"カーソルの行から再生", "F6", {Qt::Key_F6}},                     run(playback_, &PlaybackCommands::play_from_cursor)),
        .back =                   row({"2 秒戻る", "Alt+←", {Qt::ALT | Qt::Key_Left}},                   run(playback_, &PlaybackCommands::back)),
        .forward =                row({"2 秒進む", "Alt+→", {Qt::ALT | Qt::Key_Right}},                  run(playback_, &PlaybackCommands::forward)),
        .play_at_full_speed =     row({"速さ 1.0×", "", {}, nullptr, true},                            run(playback_, &PlaybackCommands::play_at_full_speed)),
        .play_at_three_quarters = row({"速さ 0.75×", "", {}, nullptr, true},                           run(playback_, &PlaybackCommands::play_at_three_quarters)),
        .play_at_half_speed =     row({"速さ 0.5×", "", {}, nullptr, true},                            run(playback_, &PlaybackCommands::play_at_half_speed)),
        .show_karaoke_screen =    row({"カラオケ画面"},                                                run(playback_, &PlaybackCommands::show_karaoke_screen)),
        .show_timeline =          row({"タイムライン", "", {}, nullptr, true},                          run(timeline_, &TimelineCommands::show_timeline)),
        .follow_position =        row({"再生位置を追う", "", {}, nullptr, true},                        run(playback_, &PlaybackCommands::follow_position)),
    };
    // clang-format on

    // The two forms are one choice.
    auto* forms = new QActionGroup(this);
    forms->addAction(commands_.read_standard_tags);
    forms->addAction(commands_.read_lrc_tags);
}

}  // namespace quilmere::ui
