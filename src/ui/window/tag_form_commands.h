#pragma once

#include "ui/session/format_parameters.h"

namespace quilmere::ui {

struct Commands;
class Session;

// The formatter's choices: the タグの形式 submenu (which tags the texts are read with, and the
// LRC form's two choices), ページを均等に分ける and @ 行を歌詞と分ける. The items show the
// parameters' choices, and the choices are kept in QSettings; what reads tags or counts pages
// follows the parameters.
class TagFormCommands {
  public:
    // Takes the choices kept from the last time into the session's parameters.
    TagFormCommands(Session& session, const Commands& commands);

    void read_standard_tags();
    void read_lrc_tags();
    void toggle_timed_breaks();
    void toggle_expand_repeats();
    void toggle_balance_pages();
    void toggle_at_lines_apart();

  private:
    // The items' checks and which of them apply, and the preferences where a choice changed.
    void show_choices();

    Session& session_;
    FormatParameters& parameters_;
    const Commands& commands_;
    FormatParameters::FormatChoices shown_;  // what the menu and QSettings hold
    QObject lifetime_;  // the context of the connections to these commands, which go with them
};

}  // namespace quilmere::ui
