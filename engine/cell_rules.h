// What a cell's text becomes on its way into the network file: the blanks
// cut from it, a value read as a number, a name made one that the network
// file can hold.
#pragma once

#include <span>
#include <string_view>

namespace rowlink {

// `cell` without the blanks and tabs at its ends; other bytes, control
// characters included, stay. The result views `cell`'s storage.
std::string_view TrimBlanksAndTabs(std::string_view cell);

// True when `cell` is a number in plain decimal notation, as C's strtod
// reads one in the "C" locale, the whole cell and nothing else: an
// optional sign, digits with at most one decimal mark (and a digit before
// or behind it), and an optional exponent (e or E, an optional sign,
// digits): "3", "-0.75", "+.5", "5.", "1e-3". The decimal mark may be a
// point or a comma, as spreadsheets in many languages write it; a comma
// is turned into a point in place, so that every reader of the network
// file reads the value. False, with `cell` unchanged, for an empty cell,
// blanks, thousands separators ("1,000.5"), words ("inf", "nan"),
// hexadecimal ("0x1A") and anything else.
bool MakeNumberWithPoint(std::span<char> cell);

// Makes `name` one that a quoted name of the network file can hold, in
// place: each double quote becomes an apostrophe, each line break (LF,
// CR LF or a lone CR) and each tab one blank. A CR LF becomes one blank,
// so the name may get shorter: `name` is cut to its new size. Returns
// whether anything changed.
bool MakeNameWritable(std::span<char>& name);

}  // namespace rowlink
