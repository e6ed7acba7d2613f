#include "settings/settings_file.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "files/atomic_write.h"
#include "text/encoding/file_codec.h"
#include "text/encoding/file_layout.h"

namespace quilmere::settings {

namespace {

using Json = nlohmann::ordered_json;
using text::BYTE_ORDER_MARK;

// The file's JSON value; nothing when it is missing, unreadable or no JSON.
std::optional<Json> parse_file(const std::string& path) {
    const text::FileBytes file = text::read_file_bytes(path);
    const std::string& bytes = file.bytes;
    // The JSON parser would skip a byte-order mark, take a NUL byte for the end of the input
    // and might let some ill-formed UTF-8 through inside strings; JSON allows none of them.
    if (file.system_error != 0 || bytes.starts_with(BYTE_ORDER_MARK) ||
        bytes.find('\0') != std::string::npos || !text::is_utf8(bytes)) {
        return std::nullopt;
    }
    try {
        Json document = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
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
    return text::with_line_terminator(dump, line_terminator);
}

bool save_settings(const Settings& settings, const std::string& path, std::string* error) {
    if (is_foreign_settings_file(path)) {
        if (error != nullptr) {
            // Said in Japanese like every other reason the user reads.
            *error =
                "別のプログラムのファイルなので変更していません"
                "（「threshold」「line_count」「window_geometry」のどれもありません）。";
        }
        return false;
    }

    const std::string bytes = serialize_settings(settings, text::PLATFORM_LINE_TERMINATOR);
    const files::WriteOutcome written =
        files::write_file_atomically(QString::fromStdString(path), bytes);
    if (!written.ok && error != nullptr) {
        *error = written.error.toStdString();
    }
    return written.ok;
}

}  // namespace quilmere::settings
