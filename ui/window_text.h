// The rules between the engine's bytes and the texts the windows show and
// take, the same for every toolkit.
//
// The engine never decodes a file; the windows decode only for display.
// Bytes that are valid UTF-8 are shown as UTF-8, anything else in the
// system's 8-bit code page. What the user types (a separator, prefixes and
// suffixes) is encoded back the way the input's first line is encoded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/views.h"

namespace rowlink::ui {

bool IsValidUtf8(std::string_view bytes);

// `bytes` as UTF-8 when they are valid UTF-8, else from the code page.
std::string DisplayText(std::string_view bytes, const TextSystem& system);

// `bytes` in the encoding chosen: UTF-8 as they are, or from the code page.
std::string Decode(std::string_view bytes, bool utf8, const TextSystem& system);

// `text` (UTF-8) in the encoding chosen: UTF-8, or the code page.
std::string Encode(std::string_view text, bool utf8, const TextSystem& system);

// Windows-1252, the 8-bit code page of the files older tools wrote, for the
// systems that have no code page of their own. Its five unassigned bytes
// show as the controls of those numbers; characters it lacks become "?".
std::string FromWindows1252(std::string_view bytes);
std::string ToWindows1252(std::string_view text);

// Whether the lines-to-ignore box takes `text` as typed: digits 0 to 9,
// signs and the first character of `decimal_separator` (the user's), in any
// order, so that a half-typed number stands; the box's range (main_form.h)
// is brought about when it loses the focus (MainWindowLogic::OnSkipLinesLeft).
bool IsIgnoreBoxText(std::string_view text, std::string_view decimal_separator);

// The output path that picking `input` gives: the input path without its last
// four characters (UTF-16 code units, whatever they are), followed by ".net".
// "ties.txt" gives "ties.net", "ties.text" "ties..net", "ties" ".net".
std::string DefaultOutputPath(std::string_view input);

// The patterns of a file dialog's filter entry (views.h): those in the
// parentheses at its end, separated by ';' or blanks. "CSV and TSV
// (*.csv;*.tsv)" gives "*.csv" and "*.tsv"; an entry without parentheses is
// one pattern itself.
std::vector<std::string> FilterPatterns(std::string_view entry);

// The address of the local file `path` (UTF-8, "/" or "\" between folders):
// "file:///home/ann/guide.html", "file:///C:/Program Files/guide.html".
// Only "%", "#", "?" and control characters are written in %-form.
std::string FileAddress(std::string_view path);

}  // namespace rowlink::ui
