// The texts that the windows show and log themselves, word for word as users
// know them; a run's own texts are in engine/messages.h, whose rules hold
// here too: variable parts are written {like_this}, and the user guide's
// table of messages lists every text (docs/tests/ holds it to them).
#pragma once

#include <string_view>

#include "engine/messages.h"

namespace rowlink::messages {

// The column chooser, when it cannot read the input's first line.
inline constexpr std::string_view kChooserInputMissing = "Error: The input file does not exist!";
inline constexpr std::string_view kChooserInputEmpty = "Error: The input file is empty!";
// (An input that is no ordinary file gives kNotOrdinaryFile, as a run does.)

// The Report window's lines for the files chosen.
inline constexpr std::string_view kInputSelected = "Input file selected: {path}";
inline constexpr std::string_view kOutputSelected = "Output file selected: {path}";
// Picking a file chose the separator that its first line uses.
inline constexpr std::string_view kSeparatorFound =
    "Separator chosen: {separator}, which the first line of the input file uses";

// Picking a file chose the spreadsheet CSV reading ({reading}, the entry's
// name), as the file looks written by a spreadsheet.
inline constexpr std::string_view kReadingChosenUtf16 =
    "Reading chosen: {reading}, as the input file starts with a UTF-16 byte-order mark";
inline constexpr std::string_view kReadingChosenQuotes =
    "Reading chosen: {reading}, as a quoted cell of the input file's first line holds the "
    "separator, a doubled quote or a line break";

// The Windows view, when the system gives it no windows; on Linux, when the
// window module or Qt cannot be loaded or Qt finds no display. The reason
// follows on a line of its own: one of the two below, or the system's or
// Qt's own text.
inline constexpr std::string_view kWindowsNotOpened = "The windows could not be opened.";
inline constexpr std::string_view kWindowModuleUnsafe =
    "The window module is not loaded, as another user may change {path}.";
inline constexpr std::string_view kWindowModuleIncomplete =
    "The window module {path} is incomplete.";

inline constexpr std::string_view kWindowMessages[] = {
    kChooserInputMissing, kChooserInputEmpty,  kInputSelected,          kOutputSelected,
    kWindowsNotOpened,    kWindowModuleUnsafe, kWindowModuleIncomplete, kSeparatorFound,
    kReadingChosenUtf16,  kReadingChosenQuotes,
};

}  // namespace rowlink::messages
