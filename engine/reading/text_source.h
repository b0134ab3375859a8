// Reading a text file whose first bytes name its encoding: a byte-order
// mark. The spreadsheet CSV reading reads through a TextSource, which hands
// out the file's text as bytes in which a UTF-16 file is UTF-8, so that the
// rest of the program reads every file as bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reading/byte_source.h"

namespace rowlink {

enum class TextEncoding {
  Bytes,     // no byte-order mark: bytes as they are (UTF-8 or an 8-bit code page)
  Utf8,      // UTF-8 behind its byte-order mark EF BB BF
  Utf16LE,   // UTF-16, low byte first, behind FF FE
  Utf16BE,   // UTF-16, high byte first, behind FE FF
};

// The encoding that the byte-order mark at the start of `first_bytes`, a
// file's first three bytes or all of a shorter file, shows.
TextEncoding EncodingOf(std::string_view first_bytes);

// The bytes of the byte-order mark of `encoding`: 0, 3 or 2.
size_t ByteOrderMarkSize(TextEncoding encoding);

// Hands out the text of `raw` without its byte-order mark, a UTF-16 text
// in UTF-8. Other bytes pass as they are, UTF-8 or not. In UTF-16, a
// surrogate without its partner and an odd byte at the end, which no
// character can be made of, each become U+FFFD, the replacement character,
// so that the rest of the text is read as it stands. A code unit or a
// surrogate pair may be split across the reads of `raw`. `raw` must
// outlive the TextSource.
class TextSource : public ByteSource {
 public:
  explicit TextSource(ByteSource& raw) : raw_(raw) {}

  size_t Read(char* buffer, size_t size) override;
  const std::string& Path() const override { return raw_.Path(); }

  // The encoding of the text; reads its first bytes if that has not been
  // done yet.
  TextEncoding Encoding();

 private:
  // Reads the first bytes and drops the byte-order mark.
  void Start();
  // Decodes the UTF-16 bytes read into UTF-8 in `decoded_`; returns false
  // at the end of the text.
  bool DecodeMore();

  ByteSource& raw_;
  bool started_ = false;
  TextEncoding encoding_ = TextEncoding::Bytes;
  // Bytes to hand out before the next read of `raw_`: those read with the
  // mark, or UTF-8 decoded from UTF-16.
  std::string decoded_;
  size_t handed_out_ = 0;  // of decoded_
  // UTF-16 bytes read and not decoded yet: a part of a unit or pair.
  std::vector<char> undecoded_;
  bool raw_at_end_ = false;
};

}  // namespace rowlink
