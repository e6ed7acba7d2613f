#include "settings/settings_file.h"

#include <QSaveFile>
#include <QString>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "text/file_codec.h"

namespace quilmere::settings {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

std::optional<std::string> read_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    if (file.bad()) {
        return std::nullopt;
    }
    return std::move(bytes).str();
}

// The file's JSON value; nothing when it is missing, unreadable or no JSON.
std::optional<Json> parse_file(const std::string& path) {
    const std::optional<std::string> bytes = read_bytes(path);
    // The JSON parser would skip a byte-order mark, take a NUL byte for the end of the input
    // and might let some ill-formed UTF-8 through inside strings; JSON allows none of them.
    if (!bytes || bytes->starts_with(BYTE_ORDER_MARK) || bytes->find('\0') != std::string::npos ||
        !text::is_utf8(*bytes)) {
        return std::nullopt;
    }
    try {
        Json document = Json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
        if (document.is_discarded()) {
            return std::nullopt;
        }
        return document;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// "settings.json" is a common name, and the working directory may be the home folder: a JSON
// file there that holds none of our members belongs to another program and must not be
// replaced. A missing, empty or broken file is ours to write.
bool is_foreign_settings_file(const std::string& path) {
    const std::optional<Json> document = parse_file(path);
    if (!document) {
        return false;
    }
    return !document->is_object() ||
           (!document->contains("threshold") && !document->contains("line_count") &&
            !document->contains("window_geometry"));
}

// A string member as it is; a number or a boolean as its JSON text, so that the field shows
// what the file says; anything else (null, an array, an object) as if the member were absent.
std::string member_text(const Json& object, const char* key, const char* fallback) {
    const auto member = object.find(key);
    if (member == object.end()) {
        return fallback;
    }
    if (member->is_string()) {
        return member->get<std::string>();
    }
    if (member->is_number() || member->is_boolean()) {
        return member->dump();
    }
    return fallback;
}

std::string replace_newlines(const std::string& text, std::string_view line_terminator) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            result += line_terminator;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

Settings load_settings(const std::string& path) {
    const std::optional<Json> document = parse_file(path);
    if (!document || !document->is_object()) {
        return {};
    }
    return Settings{
        .threshold = member_text(*document, "threshold", DEFAULT_THRESHOLD),
        .line_count = member_text(*document, "line_count", DEFAULT_LINE_COUNT),
        .window_geometry = member_text(*document, "window_geometry", DEFAULT_GEOMETRY),
    };
}

std::string serialize_settings(const Settings& settings, std::string_view line_terminator) {
    const Json document = {
        {"threshold", settings.threshold},
        {"line_count", settings.line_count},
        {"window_geometry", settings.window_geometry},
    };
    // Indent 2 puts the braces on lines of their own and each member on one line; raw
    // non-ASCII; ill-formed UTF-8 in a value becomes U+FFFD instead of throwing. A JSON string
    // never holds a raw line break, so every LF of the dump is a line end of the layout.
    const std::string dump =
        document.dump(2, ' ', /*ensure_ascii=*/false, nlohmann::json::error_handler_t::replace);
    return replace_newlines(dump, line_terminator);
}

bool save_settings(const Settings& settings, const std::string& path, std::string* error) {
    if (is_foreign_settings_file(path)) {
        if (error != nullptr) {
            *error =
                "it belongs to another program (no \"threshold\", \"line_count\" or "
                "\"window_geometry\"); left unchanged";
        }
        return false;
    }

    const std::string bytes = serialize_settings(settings, text::PLATFORM_LINE_TERMINATOR);
    // QSaveFile writes a temporary file beside the target and renames it over the target only
    // when everything was written, so a failure leaves the old file as it was.
    QSaveFile file(QString::fromStdString(path));
    const auto fail = [&](const QString& reason) {
        if (error != nullptr) {
            *error = reason.toStdString();
        }
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return fail(file.errorString());
    }
    // The bytes reach the disk only when flushed, and commit() ignores a failed flush (Qt 6.4),
    // so the flush is checked here: a full disk must not replace the old file with a stub.
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
            static_cast<qint64>(bytes.size()) ||
        !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit()) {
        return fail(file.errorString());
    }
    return true;
}

}  // namespace quilmere::settings
