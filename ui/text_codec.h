// Between the engine's bytes and the texts the windows show.
//
// The engine never decodes a file; the windows decode only for display.
// Bytes that are valid UTF-8 are shown as UTF-8, anything else as
// Windows-1252, the code page of the files that older tools wrote.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace rowlink::ui {

bool IsValidUtf8(std::string_view bytes);

// `bytes` as UTF-8 when they are valid UTF-8, else as Windows-1252.
QString DisplayText(std::string_view bytes);

// `bytes` in the encoding chosen: UTF-8, or Windows-1252.
QString Decode(std::string_view bytes, bool utf8);

// `text` in UTF-8, or in Windows-1252 with '?' for what it lacks.
std::string Encode(const QString& text, bool utf8);

// A path as the file system takes it.
std::string PathBytes(const QString& path);

}  // namespace rowlink::ui
