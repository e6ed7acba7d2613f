#pragma once

#include <QObject>

class QAction;
class QTextDocument;

namespace quilmere::ui {

class FileCommands;
class FormatParameters;
class NoticeBar;

// Offers, in the bar above the input, to format @ lines (ruby, song information) apart from the
// lyrics, where the input holds some and the choice is off: 「@ 行（ルビ・曲の情報）が N 行
// あります。歌詞と分けて整形しますか？」 with 「分ける」 and 「このまま」. Once answered it is not
// offered again for that text, until another is opened or the input is emptied.
class AtLinesOffer : public QObject {
    Q_OBJECT

  public:
    AtLinesOffer(QTextDocument* input, const FormatParameters& parameters,
                 const FileCommands& files, NoticeBar& bar, QAction* choice, QObject* parent);

  private:
    void follow_edit(int position, int added);
    void look();
    static bool is_at_line_text(const QString& line);

    QTextDocument* input_;
    const FormatParameters& parameters_;
    NoticeBar& bar_;
    QAction* choice_;
    bool answered_ = false;
    bool pending_ = false;  // a look posted
};

}  // namespace quilmere::ui
