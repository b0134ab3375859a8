/*
 * Converts between the engine's raw bytes and Qt strings. IsValidUtf8 judges the bytes, and Decode
 * reads them either as UTF-8 or through a Windows-1252 mapping whose 0x80–0x9F range comes from
 * kHighControls. Encode turns text back into either form. FromWindows1252 and ToWindows1252 work
 * one byte or one UTF-16 unit at a time, so in that code page a string has as many bytes as it has
 * units, both ways.
 */
#include "ui/text_codec.h"

#include <QFile>

namespace rowlink::ui {
namespace {

// Windows-1252's bytes 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString FromWindows1252(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes below 0x80 and from 0xA0 up keep their number as the code unit; only the 0x80–0x9F
    // range consults the table.
    char16_t unit = byte;
    // The five bytes without a character show as the control of that number.
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) {
      unit = kHighControls[byte - 0x80];
    }
    text.append(QChar(unit));
  }
  return text;
}

std::string ToWindows1252(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<size_t>(text.size()));
  for (QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      bytes += static_cast<char>(unit);
      continue;
    }
    // A unit outside both direct ranges is looked up in the table; when no entry matches, it stays
    // '?'.
    char found = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHighControls[i] == unit) found = static_cast<char>(0x80 + i);
    }
    bytes += found;
  }
  return bytes;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t extra;
    uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    // Leads 0xC0 and 0xC1 are refused above, so a two-byte form can never be overlong, and the
    // check below tests only the three- and four-byte forms.
    for (size_t k = 1; k <= extra; ++k) {
      // A sequence cut off by the end of the input makes the whole input invalid.
      if (i + k >= bytes.size()) return false;
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // For "\xED\xA0\x80" the lead gives 0x0D, then (0x0D<<6)|0x20 = 0x360, then (0x360<<6)|0 =
      // 0xD800, a surrogate, so the check below returns false.
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and codes beyond U+10FFFF are not UTF-8.
    if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) ||
        (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    i += extra + 1;
  }
  return true;
}

QString Decode(std::string_view bytes, bool utf8) {
  return utf8 ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
              : FromWindows1252(bytes);
}

// The whole string is judged at once: a single invalid byte anywhere makes every character read as
// Windows-1252.
QString DisplayText(std::string_view bytes) { return Decode(bytes, IsValidUtf8(bytes)); }

std::string Encode(const QString& text, bool utf8) {
  if (!utf8) return ToWindows1252(text);
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

std::string PathBytes(const QString& path) {
  // QFile::encodeName gives the path in the local 8-bit file-name encoding that Qt uses.
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace rowlink::ui
