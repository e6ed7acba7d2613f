#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <utility>

#include "ui/editor/editor_pane.h"
#include "ui/editor/lyric_editor.h"
#include "ui/window/main_window.h"

namespace quilmere::ui {

namespace {

// Text widgets claim some Ctrl keys for themselves before window shortcuts are asked (an editor
// answers Ctrl+Z itself, for instance). This filter lets the window's own keys through, so each
// runs its command exactly once.
class WindowKeysFirst : public QObject {
  public:
    WindowKeysFirst(QList<QKeySequence> keys, QObject* parent)
        : QObject(parent), keys_(std::move(keys)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (keys_.contains(QKeySequence(key->keyCombination()))) {
                event->ignore();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QList<QKeySequence> keys_;
};

}  // namespace

void MainWindow::create_menu() {
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("ファイル"));
    file->addAction(commands_.open_file);
    file->addAction(commands_.open_file_with_encoding);
    recent_menu_ = file->addMenu(QStringLiteral("最近使ったファイル"));
    file->addSeparator();
    file->addAction(commands_.save_output);
    QMenu* exports = file->addMenu(QStringLiteral("書き出し"));
    exports->addAction(commands_.export_ass);
    exports->addAction(commands_.export_srt);
    exports->addAction(commands_.export_vtt);
    file->addSeparator();
    file->addAction(commands_.open_song);
    file->addAction(commands_.close_song);
    file->addSeparator();
    file->addAction(commands_.exit);

    QMenu* edit = bar->addMenu(QStringLiteral("編集"));
    edit->addAction(commands_.undo);
    edit->addAction(commands_.redo);
    edit->addSeparator();
    edit->addAction(commands_.clear_all);

    QMenu* tools = bar->addMenu(QStringLiteral("ツール"));
    tools->addAction(commands_.auto_format);
    tools->addSeparator();
    tools->addAction(commands_.insert_blank_line);
    tools->addAction(commands_.remove_blank_line);
    tools->addAction(commands_.remove_all_blank_lines);
    tools->addSeparator();
    QMenu* tags = tools->addMenu(QStringLiteral("タグの形式"));
    tags->addAction(commands_.read_standard_tags);
    tags->addAction(commands_.read_lrc_tags);
    tags->addSeparator();
    tags->addAction(commands_.toggle_timed_breaks);
    tags->addAction(commands_.toggle_expand_repeats);
    tools->addSeparator();
    tools->addAction(commands_.shift_input_times);
    tools->addAction(commands_.convert_output_to_lrc);
    tools->addAction(commands_.convert_output_to_standard);
    tools->addSeparator();
    tools->addAction(commands_.toggle_balance_pages);
    tools->addAction(commands_.toggle_at_lines_apart);
    tools->addAction(commands_.go_to_next_finding);

    QMenu* view = bar->addMenu(QStringLiteral("表示"));
    view->addAction(commands_.show_pause_column);
    view->addAction(commands_.show_pause_chart);
    view->addAction(commands_.show_timeline);
    view->addAction(commands_.show_karaoke_screen);

    QMenu* play = bar->addMenu(QStringLiteral("再生"));
    play->addAction(commands_.play_pause);
    play->addAction(commands_.stop);
    play->addAction(commands_.play_from_cursor);
    play->addSeparator();
    play->addAction(commands_.back);
    play->addAction(commands_.forward);
    play->addSeparator();
    play->addAction(commands_.play_at_full_speed);
    play->addAction(commands_.play_at_three_quarters);
    play->addAction(commands_.play_at_half_speed);
    play->addSeparator();
    play->addAction(commands_.follow_position);

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ"));
    help->addAction(commands_.open_readme);
    help->addSeparator();
    help->addAction(commands_.show_about);

    // Alt with a menu's letter opens it, as in every desktop program, while the menus' texts
    // stay as they are, without the underlined letters of mnemonics.
    for (const auto& [menu, key] :
         {std::pair{file, Qt::Key_F}, std::pair{edit, Qt::Key_E}, std::pair{tools, Qt::Key_T},
          std::pair{view, Qt::Key_V}, std::pair{play, Qt::Key_P}, std::pair{help, Qt::Key_H}}) {
        auto* opener = new QAction(this);
        opener->setShortcut(QKeySequence(Qt::ALT | key));
        opener->setShortcutContext(Qt::WindowShortcut);
        addAction(opener);
        connect(opener, &QAction::triggered, this,
                [bar, menu] { bar->setActiveAction(menu->menuAction()); });
    }
}

void MainWindow::bind_shortcuts() {
    // The keys themselves are the actions' (command_table.cpp). In the editors the window's
    // undo and redo replace the editor's own, so that the pane is refreshed; the parameter
    // fields keep their own undo of what was typed in them.
    QList<QKeySequence> editor_keys;
    QList<QKeySequence> field_keys;
    for (const QAction* action : actions()) {
        editor_keys += action->shortcuts();
        if (action != commands_.undo && action != commands_.redo) {
            field_keys += action->shortcuts();
        }
    }
    auto* editor_filter = new WindowKeysFirst(editor_keys, this);
    for (EditorPane* pane : areas_) {
        pane->editor()->installEventFilter(editor_filter);
    }
    auto* field_filter = new WindowKeysFirst(field_keys, this);
    threshold_entry_->installEventFilter(field_filter);
    line_count_choice_->lineEdit()->installEventFilter(field_filter);
}

}  // namespace quilmere::ui
