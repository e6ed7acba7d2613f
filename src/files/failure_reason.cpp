#include "files/failure_reason.h"

#include <cerrno>

#include "files/file_replacement.h"

namespace quilmere::files {

QString failure_reason(FileAction action, int system_error, const QString& system_text) {
    const bool reading = action == FileAction::read;
    switch (system_error) {
        case ENOENT:
        case ENOTDIR:  // a part of the path is a file, not a folder
            return reading ? QStringLiteral("ファイルが見つかりません。")
                           : QStringLiteral("保存先のフォルダーがありません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("アクセスが拒否されました。");
        case EROFS:
            return QStringLiteral("読み取り専用の場所なので書き込めません。");
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("ディスクの空き容量が足りません。");
        case EISDIR:
            return reading ? QStringLiteral("フォルダーは開けません。")
                           : QStringLiteral("同じ名前のフォルダーがあります。");
        case ENAMETOOLONG:
            return QStringLiteral("ファイル名かパスが長すぎます。");
        case EFBIG:
            return QStringLiteral("ファイルが大きすぎます。");
        case NOT_A_REGULAR_FILE:
            return reading ? QStringLiteral("通常のファイルではありません。")
                           : QStringLiteral("通常のファイルではないので置き換えられません。");
        case OWNER_NOT_KEPT:
            return reading ? QStringLiteral("ファイルの所有者を保てません。")
                           : QStringLiteral(
                                 "ファイルの所有者とグループを保てないので置き換えられません。");
        default: {
            const QString text = !system_text.isEmpty() ? system_text
                                 : system_error != 0    ? qt_error_string(system_error)
                                                        : QStringLiteral("原因不明");
            return (reading ? QStringLiteral("読み込めませんでした（%1）。")
                            : QStringLiteral("書き込めませんでした（%1）。"))
                .arg(text);
        }
    }
}

}  // namespace quilmere::files
