#include "ui/window_text.h"

#include <cstdint>

#include "engine/utf16.h"

namespace rowlink::ui {
namespace {

// Windows-1252's bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  std::u16string ignored;
  return Utf8ToUtf16(bytes, ignored);
}

std::string Decode(std::string_view bytes, bool utf8, const TextSystem& system) {
  return utf8 ? std::string(bytes) : system.FromCodePage(bytes);
}

std::string DisplayText(std::string_view bytes, const TextSystem& system) {
  return Decode(bytes, IsValidUtf8(bytes), system);
}

std::string Encode(std::string_view text, bool utf8, const TextSystem& system) {
  return utf8 ? std::string(text) : system.ToCodePage(text);
}

std::string FromWindows1252(std::string_view bytes) {
  std::u16string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    char16_t unit = byte;
    // The five bytes without a character show as the control of that number.
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) {
      unit = kHighControls[byte - 0x80];
    }
    text.push_back(unit);
  }
  return Utf16ToUtf8(text);
}

std::string ToWindows1252(std::string_view text) {
  std::u16string units;
  if (!Utf8ToUtf16(text, units)) return std::string(text.size(), '?');
  std::string bytes;
  bytes.reserve(units.size());
  for (char16_t unit : units) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      bytes += static_cast<char>(unit);
      continue;
    }
    char found = '?';
    for (int i = 0; i < 32; ++i) {
      // The five unassigned bytes came in as the controls of their numbers.
      const char16_t shown =
          kHighControls[i] != 0 ? kHighControls[i] : static_cast<char16_t>(0x80 + i);
      if (shown == unit) found = static_cast<char>(0x80 + i);
    }
    bytes += found;
  }
  return bytes;
}

bool IsIgnoreBoxText(std::string_view text, std::string_view decimal_separator) {
  std::u16string units, decimal;
  if (!Utf8ToUtf16(text, units)) return false;
  Utf8ToUtf16(decimal_separator, decimal);
  for (char16_t unit : units) {
    const bool taken = (unit >= u'0' && unit <= u'9') || unit == u'+' || unit == u'-' ||
                       (!decimal.empty() && unit == decimal.front());
    if (!taken) return false;
  }
  return true;
}

std::string DefaultOutputPath(std::string_view input) {
  std::u16string units;
  if (!Utf8ToUtf16(input, units))
    return std::string(input.substr(0, input.size() >= 4 ? input.size() - 4 : 0)) + ".net";
  units.resize(units.size() >= 4 ? units.size() - 4 : 0);
  return Utf16ToUtf8(units) + ".net";
}

std::string FileAddress(std::string_view path) {
  std::string address = "file://";
  if (path.empty() || (path.front() != '/' && path.front() != '\\')) address += '/';
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      address += '/';
    } else if (c == '%' || c == '#' || c == '?' || byte < 32 || byte == 127) {
      address += '%';
      address += kHex[byte >> 4];
      address += kHex[byte & 15];
    } else {
      address += c;
    }
  }
  return address;
}

std::vector<std::string> FilterPatterns(std::string_view entry) {
  const size_t open = entry.rfind('(');
  const size_t close = entry.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return {std::string(entry)};
  }
  std::vector<std::string> patterns;
  std::string pattern;
  for (const char c : entry.substr(open + 1, close - open - 1)) {
    if (c == ';' || c == ' ') {
      if (!pattern.empty()) patterns.push_back(std::move(pattern));
      pattern.clear();
    } else {
      pattern += c;
    }
  }
  if (!pattern.empty()) patterns.push_back(std::move(pattern));
  return patterns;
}

}  // namespace rowlink::ui
