#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include "ui/editor_pane.h"
#include "ui/lyric_editor.h"
#include "ui/main_window.h"

namespace quilmere::ui {

namespace {

// The accelerator is display text only: the keys are bound once, as window shortcuts, so that
// a menu action and a shortcut never both claim a key.
QAction* add_item(QMenu* menu, const QString& text, const QString& accelerator = {}) {
    return menu->addAction(accelerator.isEmpty() ? text : text + QLatin1Char('\t') + accelerator);
}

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
    connect(add_item(file, QStringLiteral("開く..."), QStringLiteral("Ctrl+O")),
            &QAction::triggered, this, &MainWindow::open_file);
    file->addSeparator();
    connect(add_item(file, QStringLiteral("名前を付けて保存..."), QStringLiteral("Ctrl+S")),
            &QAction::triggered, this, &MainWindow::save_output);
    file->addSeparator();
    connect(add_item(file, QStringLiteral("終了"), QStringLiteral("Alt+F4")), &QAction::triggered,
            this, &MainWindow::on_close);

    QMenu* edit = bar->addMenu(QStringLiteral("編集"));
    connect(add_item(edit, QStringLiteral("元に戻す"), QStringLiteral("Ctrl+Z")),
            &QAction::triggered, this, &MainWindow::undo);
    connect(add_item(edit, QStringLiteral("やり直す"), QStringLiteral("Ctrl+Y")),
            &QAction::triggered, this, &MainWindow::redo);
    edit->addSeparator();
    connect(add_item(edit, QStringLiteral("クリア")), &QAction::triggered, this,
            &MainWindow::clear_all);

    QMenu* tools = bar->addMenu(QStringLiteral("ツール"));
    connect(add_item(tools, QStringLiteral("自動整形"), QStringLiteral("Ctrl+D")),
            &QAction::triggered, this, &MainWindow::auto_format);
    tools->addSeparator();
    connect(add_item(tools, QStringLiteral("手動空行挿入"), QStringLiteral("Ctrl+Enter")),
            &QAction::triggered, this, &MainWindow::insert_blank_line);
    connect(add_item(tools, QStringLiteral("手動空行削除")), &QAction::triggered, this,
            &MainWindow::remove_blank_line);
    connect(add_item(tools, QStringLiteral("全空行削除")), &QAction::triggered, this,
            &MainWindow::remove_all_blank_lines);

    QMenu* help = bar->addMenu(QStringLiteral("ヘルプ"));
    connect(add_item(help, QStringLiteral("Read Me")), &QAction::triggered, this,
            &MainWindow::open_readme);
    help->addSeparator();
    connect(add_item(help, QStringLiteral("バージョン情報")), &QAction::triggered, this,
            &MainWindow::show_about);
}

void MainWindow::bind_shortcuts() {
    const auto bind = [this](const QKeySequence& key, void (MainWindow::*command)()) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    const QKeySequence insert_return(Qt::CTRL | Qt::Key_Return);
    const QKeySequence insert_enter(
        QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter));
    const QKeySequence save(Qt::CTRL | Qt::Key_S);
    const QKeySequence undo_key(Qt::CTRL | Qt::Key_Z);
    const QKeySequence redo_key(Qt::CTRL | Qt::Key_Y);
    const QKeySequence format(Qt::CTRL | Qt::Key_D);
    const QKeySequence open(Qt::CTRL | Qt::Key_O);

    bind(insert_return, &MainWindow::insert_blank_line);
    bind(insert_enter, &MainWindow::insert_blank_line);
    bind(save, &MainWindow::save_output);
    bind(undo_key, &MainWindow::undo);
    bind(redo_key, &MainWindow::redo);
    bind(format, &MainWindow::auto_format_shortcut);
    bind(open, &MainWindow::open_file);

    // In the editors the window's undo and redo replace the editor's own, so that the pane is
    // refreshed; the parameter fields keep their own undo of what was typed in them.
    const QList<QKeySequence> command_keys{insert_return, insert_enter, save, format, open};
    auto* editor_keys =
        new WindowKeysFirst(command_keys + QList<QKeySequence>{undo_key, redo_key}, this);
    for (EditorPane* pane : areas_) {
        pane->editor()->installEventFilter(editor_keys);
    }
    auto* field_keys = new WindowKeysFirst(command_keys, this);
    threshold_entry_->installEventFilter(field_keys);
    line_count_choice_->lineEdit()->installEventFilter(field_keys);
}

}  // namespace quilmere::ui
