#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QList>

#include "ui/window/main_window.h"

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

QAction* make_command(MainWindow* window, const CommandRow& row, void (MainWindow::*body)()) {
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
    QObject::connect(action, &QAction::triggered, window, body);
    return action;
}

}  // namespace

void MainWindow::create_actions() {
    const QKeySequence ctrl_return(Qt::CTRL | Qt::Key_Return);
    const QKeySequence ctrl_enter(
        QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter));
    const auto row = [this](const CommandRow& command, void (MainWindow::*body)()) {
        return make_command(this, command, body);
    };

    // Every command of the window: its label, the accelerator its menu item shows, its keys (the
    // letters without Shift), the button's text where it differs, and the method that runs it.
    // clang-format off
    commands_ = Commands{
        .open_file =              row({"開く...", "Ctrl+O", {Qt::CTRL | Qt::Key_O}},                 &MainWindow::open_file),
        .open_file_with_encoding = row({"文字コードを指定して開く..."},                               &MainWindow::open_file_with_encoding),
        .save_output =            row({"名前を付けて保存...", "Ctrl+S", {Qt::CTRL | Qt::Key_S}, "保存"}, &MainWindow::save_output),
        .exit =                   row({"終了", "Alt+F4"},                                              &MainWindow::on_close),
        .undo =                   row({"元に戻す", "Ctrl+Z", {Qt::CTRL | Qt::Key_Z}},                  &MainWindow::undo),
        .redo =                   row({"やり直す", "Ctrl+Y", {Qt::CTRL | Qt::Key_Y}},                  &MainWindow::redo),
        .clear_all =              row({"クリア"},                                                      &MainWindow::clear_all),
        .auto_format =            row({"自動整形", "Ctrl+D", {Qt::CTRL | Qt::Key_D}},                  &MainWindow::auto_format),
        .insert_blank_line =      row({"手動空行挿入", "Ctrl+Enter", {ctrl_return, ctrl_enter}},        &MainWindow::insert_blank_line),
        .remove_blank_line =      row({"手動空行削除"},                                                &MainWindow::remove_blank_line),
        .remove_all_blank_lines = row({"全空行削除"},                                                  &MainWindow::remove_all_blank_lines),
        .open_readme =            row({"Read Me"},                                                     &MainWindow::open_readme),
        .show_about =             row({"バージョン情報"},                                              &MainWindow::show_about),
        .copy_output =            row({"コピー"},                                                      &MainWindow::copy_output),
        .reset_settings =         row({"デフォルトに戻す"},                                            &MainWindow::reset_settings),
        .show_pause_column =      row({"行間の間を表示", "", {}, nullptr, true},                        &MainWindow::show_pause_column),
        .show_pause_chart =       row({"間の分布", "", {}, nullptr, true},                              &MainWindow::show_pause_chart),
        .read_standard_tags =     row({"標準 [mm:ss:SS]", "", {}, nullptr, true},                       &MainWindow::read_standard_tags),
        .read_lrc_tags =          row({"LRC [mm:ss.xx]", "", {}, nullptr, true},                        &MainWindow::read_lrc_tags),
        .toggle_timed_breaks =    row({"空行に時刻を付ける", "", {}, nullptr, true},                    &MainWindow::toggle_timed_breaks),
        .toggle_expand_repeats =  row({"繰り返し行を展開する", "", {}, nullptr, true},                  &MainWindow::toggle_expand_repeats),
        .shift_input_times =      row({"時刻をずらす..."},                                             &MainWindow::shift_input_times),
        .convert_output_to_lrc =  row({"出力を LRC に変換"},                                           &MainWindow::convert_output_to_lrc),
        .convert_output_to_standard = row({"出力を標準の形式に変換"},                                  &MainWindow::convert_output_to_standard),
        .toggle_balance_pages =   row({"ページを均等に分ける", "", {}, nullptr, true},                  &MainWindow::toggle_balance_pages),
        .go_to_next_finding =     row({"次の問題へ", "F8", {Qt::Key_F8}},                               &MainWindow::go_to_next_finding),
    };
    // clang-format on

    // The two forms are one choice.
    auto* forms = new QActionGroup(this);
    forms->addAction(commands_.read_standard_tags);
    forms->addAction(commands_.read_lrc_tags);
}

}  // namespace quilmere::ui
