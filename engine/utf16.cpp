#include "engine/utf16.h"

#include <cstdint>

namespace rowlink {
namespace {

template <class Unit>
bool Decode(std::string_view text, std::basic_string<Unit>& out) {
  out.clear();
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    const unsigned char lead = *p++;
    if (lead < 0x80) {
      out.push_back(static_cast<Unit>(lead));
      continue;
    }
    int extra;
    uint32_t code;
    uint32_t lowest;  // the smallest code point the length may carry
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1, code = lead & 0x1Fu, lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2, code = lead & 0x0Fu, lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3, code = lead & 0x07u, lowest = 0x10000;
    } else {
      return false;  // a continuation byte, or a lead byte no code point has
    }
    if (end - p < extra) return false;
    for (int i = 0; i < extra; ++i) {
      const unsigned char next = *p++;
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code < 0x10000) {
      out.push_back(static_cast<Unit>(code));
    } else {
      code -= 0x10000;
      out.push_back(static_cast<Unit>(0xD800 + (code >> 10)));
      out.push_back(static_cast<Unit>(0xDC00 + (code & 0x3FF)));
    }
  }
  return true;
}

template <class Unit>
std::string Encode(std::basic_string_view<Unit> text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = static_cast<uint32_t>(text[i]) & 0xFFFFu;
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
      const uint32_t low = static_cast<uint32_t>(text[i + 1]) & 0xFFFFu;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace

bool Utf8ToUtf16(std::string_view text, std::u16string& out) { return Decode(text, out); }
bool Utf8ToUtf16(std::string_view text, std::wstring& out) { return Decode(text, out); }
std::string Utf16ToUtf8(std::u16string_view text) { return Encode(text); }
std::string Utf16ToUtf8(std::wstring_view text) { return Encode(text); }

}  // namespace rowlink
