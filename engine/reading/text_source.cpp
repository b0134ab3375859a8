/*
 * Detects a file's encoding from its byte-order mark and hands out its text without that mark,
 * UTF-16 as UTF-8. Start runs once, on the first Read or Encoding call, and reads up to three
 * bytes. Read first empties `decoded_` from `handed_out_` on. Unmarked or UTF-8 text is then read
 * straight from `raw_`, while UTF-16 is refilled through DecodeMore. `undecoded_` carries the
 * bytes of a unit or pair split across reads from one block to the next.
 */
#include "engine/reading/text_source.h"

#include <algorithm>
#include <cstring>

#include "engine/utf16.h"

namespace rowlink {
namespace {

// UTF-16 bytes decoded at a time.
constexpr size_t kDecodeBlock = 64 << 10;

// U+FFFD in UTF-8.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

constexpr bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

// Fewer than two bytes, or any other start, gives Bytes, so an empty file reads as plain bytes.
TextEncoding EncodingOf(std::string_view first_bytes) {
  if (first_bytes.starts_with("\xEF\xBB\xBF")) return TextEncoding::Utf8;
  if (first_bytes.starts_with("\xFF\xFE")) return TextEncoding::Utf16LE;
  if (first_bytes.starts_with("\xFE\xFF")) return TextEncoding::Utf16BE;
  return TextEncoding::Bytes;
}

size_t ByteOrderMarkSize(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Bytes:
      return 0;
    case TextEncoding::Utf8:
      return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return 2;
  }
  return 0;
}

TextEncoding TextSource::Encoding() {
  Start();
  return encoding_;
}

void TextSource::Start() {
  if (started_) return;
  started_ = true;
  // A source may give fewer bytes than asked for, a pipe one at a time.
  char first[3];
  size_t have = 0;
  while (have < sizeof first) {
    const size_t got = raw_.Read(first + have, sizeof first - have);
    if (got == 0) {
      raw_at_end_ = true;
      break;
    }
    have += got;
  }
  encoding_ = EncodingOf({first, have});
  const size_t mark = ByteOrderMarkSize(encoding_);
  if (encoding_ == TextEncoding::Utf16LE || encoding_ == TextEncoding::Utf16BE) {
    // With a two-byte mark and three bytes read, one byte of the first unit waits here for
    // DecodeMore to complete it.
    undecoded_.assign(first + mark, first + have);
  } else {
    // For Bytes nothing is a mark, so all bytes read here, up to three, are handed out before
    // `raw_` is read directly.
    decoded_.assign(first + mark, first + have);
  }
}

size_t TextSource::Read(char* buffer, size_t size) {
  Start();
  if (size == 0) return 0;
  for (;;) {
    if (handed_out_ < decoded_.size()) {
      const size_t n = std::min(size, decoded_.size() - handed_out_);
      std::memcpy(buffer, decoded_.data() + handed_out_, n);
      handed_out_ += n;
      return n;
    }
    if (encoding_ == TextEncoding::Bytes || encoding_ == TextEncoding::Utf8) {
      // Once Start has seen the end, `raw_` is not read again.
      return raw_at_end_ ? 0 : raw_.Read(buffer, size);
    }
    // A block may decode to nothing, such as a held-back surrogate alone, so the loop tries again
    // until text or the end.
    if (!DecodeMore()) return 0;
  }
}

bool TextSource::DecodeMore() {
  decoded_.clear();
  handed_out_ = 0;
  if (raw_at_end_ && undecoded_.empty()) return false;
  if (!raw_at_end_) {
    const size_t kept = undecoded_.size();
    // The new block goes behind the kept bytes, so a split unit or pair is joined whole.
    undecoded_.resize(kept + kDecodeBlock);
    const size_t got = raw_.Read(undecoded_.data() + kept, kDecodeBlock);
    undecoded_.resize(kept + got);
    if (got == 0) raw_at_end_ = true;
  }
  const bool low_first = encoding_ == TextEncoding::Utf16LE;
  std::u16string units;
  units.reserve(undecoded_.size() / 2);
  for (size_t i = 0; i + 1 < undecoded_.size(); i += 2) {
    const auto a = static_cast<unsigned char>(undecoded_[i]);
    const auto b = static_cast<unsigned char>(undecoded_[i + 1]);
    // Little-endian bytes 41 00 give unit 0x0041; big-endian 00 41 give the same.
    units.push_back(static_cast<char16_t>(low_first ? a | b << 8 : a << 8 | b));
  }
  // A high surrogate at the end of what was read may find its partner in
  // the next read; an odd byte, its unit's other half.
  const bool hold_back = !raw_at_end_ && !units.empty() && IsHighSurrogate(units.back());
  if (hold_back) units.pop_back();
  const size_t used = units.size() * 2;
  decoded_ = Utf16ToUtf8(units);
  // Example: three bytes left at the end give one unit, so `used` is 2 and the odd third byte
  // becomes U+FFFD.
  if (raw_at_end_ && undecoded_.size() > used) {
    // The text ends within a unit.
    decoded_ += kReplacement;
    undecoded_.clear();
  } else {
    undecoded_.erase(undecoded_.begin(), undecoded_.begin() + static_cast<ptrdiff_t>(used));
  }
  return true;
}

}  // namespace rowlink
