// How the conversion fuzzer's inputs choose a run's settings: the first six
// bytes give the settings, the rest is the input file. Shared by the fuzzer
// and by the replay of its corpus (fuzz/text_reading_replay.cpp), which is
// also built against earlier versions of the engine, so only settings that
// the text reading has always had are set here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/conversion_settings.h"

namespace rowlink_fuzz {

// The bytes an input needs before its file begins.
inline constexpr size_t kSettingsBytes = 6;

// The text reading's settings from the first kSettingsBytes bytes of `data`.
inline void TextSettingsFromBytes(const uint8_t* data, rowlink::ConversionSettings& s) {
  static const char* const kSeparators[] = {"\t", ",", ";", " ", "::"};
  s.Separator = kSeparators[data[0] % 5];
  s.FirstColumn = data[1] % 5;
  s.SecondColumn = data[2] % 5;
  switch (data[3] % 4) {
    case 0: s.ValueKind = rowlink::ValueKind::NoValue; break;
    case 1: s.ValueKind = rowlink::ValueKind::ConstantOne; break;
    case 2: s.ValueKind = rowlink::ValueKind::FromColumn; s.ValueColumn = 3; break;
    case 3: s.ValueKind = rowlink::ValueKind::FromColumn; s.ValueColumn = 0; break;
  }
  s.TwoMode = data[4] & 1;
  s.Undirected = data[4] & 2;
  s.Interactive = data[4] & 4;
  s.AllowEmptyCells = data[4] & 8;
  s.AllowLoops = data[4] & 16;
  s.BatchChecksCells = data[4] & 128;
  if (data[4] & 32) {
    s.Info1Column = 3;
    s.Info1Prefix = "<";
  }
  if (data[4] & 64) {
    s.Info2Column = 4;
    s.Info2Suffix = ">";
  }
  s.SkipLines = static_cast<int32_t>(data[5] % 5) - 1;
  // data[3] & 4 and data[3] & 8 choose the CSV reading and trimming, and
  // data[3] & 16 makes each "~" of the file a number's digits, 30 of them,
  // or 500 with data[3] & 32: the fuzzer sets those itself.
}

}  // namespace rowlink_fuzz
