#pragma once

#include <QObject>
#include <QString>

class QDockWidget;

namespace quilmere::ui {

struct Commands;
class EditorPane;
class NoticeBar;
class PausePanel;
class Session;

// The 表示 menu: aids that show the timing of the text beside it. The pause column in both
// editors and the chart's dock follow their checkable items, and what is shown, with the dock's
// width, is kept in the user's preferences; the chart reads the input and the parameters as
// they change, while it is shown.
class ViewCommands {
  public:
    // Shows what the preferences kept from the last time.
    ViewCommands(Session& session, EditorPane& input, EditorPane& output, QDockWidget& dock,
                 PausePanel& panel, NoticeBar& notices, const Commands& commands);

    void show_pause_column();
    void show_pause_chart();
    // 閾値を提案: the threshold where the input's pauses split, moved as a drag moves it.
    void suggest_threshold();
    // A .lrc file opened in the standard form, whose times only the LRC form reads: the bar
    // above the input offers that form, dock or no dock.
    void offer_lrc_form(const QString& path);

  private:
    void restore();
    void show_input_pauses();

    Session& session_;
    EditorPane& input_;
    EditorPane& output_;
    QDockWidget& dock_;
    PausePanel& panel_;
    NoticeBar& notices_;
    const Commands& commands_;
    // The context of the connections to these commands, which go with them: the dock and the
    // session report hiding and focus while the window is destroyed, after the commands.
    QObject lifetime_;
};

}  // namespace quilmere::ui
