#pragma once

#include "text/lyrics/export/subtitle_export.h"

class QWidget;

namespace quilmere::ui {

class Dialogs;
class Session;

// ファイル → 書き出し: the output as it stands, its pages as ASS karaoke, SRT or WebVTT
// subtitles, through the save dialog and the same atomic save as 保存 (UTF-8 without a
// byte-order mark, LF line ends). The karaoke screen's font and colours go into the ASS style.
// A text whose times cannot be read is refused with its lines named, and nothing is asked;
// what was left out is said after the save.
class ExportCommands {
  public:
    ExportCommands(Session& session, Dialogs& dialogs, QWidget* window)
        : session_(session), dialogs_(dialogs), window_(window) {}

    void export_ass() { export_as(text::SubtitleFormat::ass); }
    void export_srt() { export_as(text::SubtitleFormat::srt); }
    void export_vtt() { export_as(text::SubtitleFormat::vtt); }

  private:
    void export_as(text::SubtitleFormat format);

    Session& session_;
    Dialogs& dialogs_;
    QWidget* window_;
};

}  // namespace quilmere::ui
