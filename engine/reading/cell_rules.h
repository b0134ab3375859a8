// What a cell's text becomes on its way into the network file: the blanks
// cut from it, a value read as a number, a name made one that the network
// file can hold (by the network writer's rule, engine/output/quoted_name.h).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "engine/output/quoted_name.h"

namespace rowlink {

// `cell` without the blanks and tabs at its ends; other bytes, control
// characters included, stay. The result views `cell`'s storage.
std::string_view TrimBlanksAndTabs(std::string_view cell);

// The number that value cell `cell` holds, by the rule of every reading and
// of merging (ReadValueCell, engine/reading/value_cell.h), with a point or a comma
// as its decimal mark, as spreadsheets in many languages write it: the
// cell's bytes without the blanks and tabs around them, a comma turned into
// a point in place, so that every reader of the network file reads the
// value. Nothing, with `cell` unchanged, for an empty cell (blanks only
// included) and for one that is no number: thousands separators
// ("1,000.5"), words ("inf", "nan"), hexadecimal ("0x1A") and the rest.
std::optional<std::span<char>> NumberWithPoint(std::span<char> cell);

}  // namespace rowlink
