#include "engine/tests/network_file_reader.h"

#include <algorithm>
#include <utility>

namespace rowlink::test {
namespace {

// A fault on the reading's way: what is wrong, with the line it is on.
struct Fault {
  std::string text;
};

// The lines of a file, each without its CR LF. A lone CR or LF and a last
// line without its end are faults: the program ends every line with CR LF.
class LineCursor {
 public:
  explicit LineCursor(std::string_view bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ == bytes_.size(); }
  // The number of the line Next returned last, from 1.
  int64_t Number() const { return number_; }

  // The next line; the caller checks AtEnd first.
  std::string_view Next() {
    ++number_;
    const size_t end = bytes_.find('\n', at_);
    if (end == std::string_view::npos) Fail("it has no line end (CR LF)");
    if (end == at_ || bytes_[end - 1] != '\r') Fail("it ends with LF alone, not CR LF");
    const std::string_view line = bytes_.substr(at_, end - 1 - at_);
    if (line.find('\r') != std::string_view::npos) Fail("it holds a CR that ends no line");
    at_ = end + 1;
    return line;
  }

  [[noreturn]] void Fail(const std::string& what) const { FailOn(number_, what); }
  // A fault of what is missing: on the line behind the last one.
  [[noreturn]] void FailAtEnd(const std::string& what) const { FailOn(number_ + 1, what); }
  // A fault that shows the line as it stands.
  [[noreturn]] void Fail(const std::string& what, std::string_view line) const {
    Fail(what + ": " + Shown(line));
  }

 private:
  // At most 60 bytes of the line, in quotes, so that a fault stays readable.
  static std::string Shown(std::string_view line) {
    std::string shown = "\"" + std::string(line.substr(0, 60)) + "\"";
    if (line.size() > 60) shown += "...";
    return shown;
  }

  [[noreturn]] static void FailOn(int64_t number, const std::string& what) {
    throw Fault{"line " + std::to_string(number) + ": " + what};
  }

  std::string_view bytes_;
  size_t at_ = 0;
  int64_t number_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A count or a vertex number: decimal digits without sign or leading zero,
// short enough for 64 bits.
std::optional<int64_t> PlainNumber(std::string_view text) {
  if (text.empty() || text.size() > 18 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The text up to the first blank, and what follows that blank (or nothing).
std::pair<std::string_view, std::optional<std::string_view>> FirstWord(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

// "<text>" as a whole: the text without its quotes, or nothing when the
// quotes are missing or another stands inside.
std::optional<std::string_view> Quoted(std::string_view text) {
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return std::nullopt;
  const std::string_view inside = text.substr(1, text.size() - 2);
  if (inside.find('"') != std::string_view::npos) return std::nullopt;
  return inside;
}

// "*Vertices n", or with `modes` also "*Vertices n n1": n, and n1 or nothing.
std::pair<int64_t, std::optional<int64_t>> ReadHeader(LineCursor& lines, bool modes) {
  const char* const form =
      modes ? "not a header \"*Vertices n\" or \"*Vertices n n1\"" : "not a header \"*Vertices n\"";
  if (lines.AtEnd()) lines.FailAtEnd("the file is empty, without its header");
  const std::string_view line = lines.Next();
  constexpr std::string_view kKeyword = "*Vertices ";
  if (!line.starts_with(kKeyword)) lines.Fail(form, line);
  const auto [count, more] = FirstWord(line.substr(kKeyword.size()));
  const std::optional<int64_t> all = PlainNumber(count);
  if (!all) lines.Fail(form, line);
  if (!more) return {*all, std::nullopt};
  const std::optional<int64_t> first = PlainNumber(*more);
  if (!modes || !first) lines.Fail(form, line);
  if (*first > *all) lines.Fail("the first mode's count is larger than the count of all", line);
  return {*all, first};
}

// One line of a section, "*Edges", "*Arcs" or either with " :r "label"",
// or nothing for a line that does not begin with "*".
std::optional<NetworkSection> SectionLine(const LineCursor& lines, std::string_view line) {
  if (!line.starts_with('*')) return std::nullopt;
  const auto [keyword, more] = FirstWord(line);
  NetworkSection section;
  if (keyword == "*Edges") {
    section.kind = SectionKind::Edges;
  } else if (keyword == "*Arcs") {
    section.kind = SectionKind::Arcs;
  } else {
    lines.Fail("not a section line \"*Edges\" or \"*Arcs\"", line);
  }
  if (!more) return section;
  const char* const form = "not a section line \"*Edges :r \"label\"\" or \"*Arcs :r \"label\"\"";
  if (!more->starts_with(':')) lines.Fail(form, line);
  const auto [relation, label] = FirstWord(more->substr(1));
  section.relation = PlainNumber(relation);
  if (!section.relation || *section.relation == 0 || !label) lines.Fail(form, line);
  const std::optional<std::string_view> text = Quoted(*label);
  if (!text) lines.Fail(form, line);
  section.label = *text;
  return section;
}

NetworkTie TieLine(const LineCursor& lines, std::string_view line, const Network& network) {
  const char* const form = "not a tie line \"from to\" and what follows";
  const auto [from_text, behind_from] = FirstWord(line);
  if (!behind_from) lines.Fail(form, line);
  const size_t to_end = std::min(behind_from->find(' '), behind_from->size());
  const std::optional<int64_t> from = PlainNumber(from_text);
  const std::optional<int64_t> to = PlainNumber(behind_from->substr(0, to_end));
  if (!from || !to) lines.Fail(form, line);
  for (const int64_t end : {*from, *to}) {
    if (end < 1 || end > network.VertexCount()) {
      lines.Fail("vertex " + std::to_string(end) + " is not one of 1 to " +
                     std::to_string(network.VertexCount()),
                 line);
    }
  }
  if (network.TwoMode() && (network.ModeOf(*from) != 1 || network.ModeOf(*to) != 2)) {
    lines.Fail("the tie does not lead from the first mode (1 to " +
                   std::to_string(*network.first_mode) + ") to the second",
               line);
  }
  return NetworkTie{*from, *to, std::string(behind_from->substr(to_end))};
}

Network NetworkOf(std::string_view bytes) {
  LineCursor lines(bytes);
  const auto [count, first_mode] = ReadHeader(lines, /*modes=*/true);
  Network network;
  network.first_mode = first_mode;
  // No more than the bytes could hold: a header may promise any count.
  network.names.reserve(static_cast<size_t>(std::min<int64_t>(count, bytes.size() / 5)));
  for (int64_t k = 1; k <= count; ++k) {
    if (lines.AtEnd())
      lines.FailAtEnd("the file ends after " + std::to_string(k - 1) + " of " +
                      std::to_string(count) + " vertex lines");
    const std::string_view line = lines.Next();
    const std::string number = std::to_string(k);
    const auto [written, name] = FirstWord(line);
    if (written != number || !name) lines.Fail("not vertex line " + number, line);
    const std::optional<std::string_view> text = Quoted(*name);
    if (!text) lines.Fail("the name is not one text in quotes", line);
    network.names.emplace_back(*text);
  }
  if (lines.AtEnd()) lines.FailAtEnd("the file ends without a section line (*Edges or *Arcs)");
  while (!lines.AtEnd()) {
    const std::string_view line = lines.Next();
    if (std::optional<NetworkSection> section = SectionLine(lines, line)) {
      network.sections.push_back(std::move(*section));
    } else if (network.sections.empty()) {
      lines.Fail(
          "more vertex lines than the header's " + std::to_string(count) + ", or no section line",
          line);
    } else {
      network.sections.back().ties.push_back(TieLine(lines, line, network));
    }
  }
  return network;
}

// The n lines of a partition or a vector, each read by `value`.
template <typename Value, typename ReadValue>
std::vector<Value> ValueLines(std::string_view bytes, const char* what, ReadValue value) {
  LineCursor lines(bytes);
  const int64_t count = ReadHeader(lines, /*modes=*/false).first;
  std::vector<Value> values;
  values.reserve(static_cast<size_t>(std::min<int64_t>(count, bytes.size() / 3)));
  for (int64_t k = 1; k <= count; ++k) {
    if (lines.AtEnd())
      lines.FailAtEnd("the file ends after " + std::to_string(k - 1) + " of " +
                      std::to_string(count) + " values");
    const std::string_view line = lines.Next();
    const std::optional<Value> read = value(line);
    if (!read) lines.Fail(std::string("not ") + what, line);
    values.push_back(*read);
  }
  if (!lines.AtEnd()) {
    const std::string_view line = lines.Next();
    lines.Fail("more values than the header's " + std::to_string(count), line);
  }
  return values;
}

// A whole number: a minus or none, then a plain number.
std::optional<int64_t> WholeNumber(std::string_view text) {
  const bool minus = text.starts_with('-');
  const std::optional<int64_t> magnitude = PlainNumber(text.substr(minus ? 1 : 0));
  if (!magnitude || (minus && *magnitude == 0)) return std::nullopt;
  return minus ? -*magnitude : *magnitude;
}

// A decimal number: a whole number, or one with a point and digits behind
// it ("-0.5", but neither ".5", "5." nor "-0").
std::optional<std::string> DecimalNumber(std::string_view text) {
  const auto [whole, fraction] = [&] {
    const size_t point = text.find('.');
    return point == std::string_view::npos
               ? std::pair{text, std::string_view()}
               : std::pair{text.substr(0, point), text.substr(point + 1)};
  }();
  const bool has_point = whole.size() < text.size();
  const bool minus = whole.starts_with('-');
  if (!PlainNumber(whole.substr(minus ? 1 : 0))) return std::nullopt;
  if (has_point &&
      (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos)) {
    return std::nullopt;
  }
  if (minus && text.find_first_of("123456789") == std::string_view::npos) return std::nullopt;
  return std::string(text);
}

template <typename File, typename Read>
Reading<File> Guarded(Read read) {
  Reading<File> reading;
  try {
    reading.file = read();
  } catch (const Fault& fault) {
    reading.fault = fault.text;
  }
  return reading;
}

}  // namespace

std::string_view NetworkTie::Value() const {
  if (tail.empty()) return {};
  return FirstWord(std::string_view(tail).substr(1)).first;
}

std::string_view NetworkTie::Rest() const {
  if (tail.empty()) return {};
  return std::string_view(tail).substr(1 + Value().size());
}

Reading<Network> ReadNetwork(std::string_view bytes) {
  return Guarded<Network>([&] { return NetworkOf(bytes); });
}

Reading<std::vector<int64_t>> ReadPartition(std::string_view bytes) {
  return Guarded<std::vector<int64_t>>(
      [&] { return ValueLines<int64_t>(bytes, "a class (a whole number)", WholeNumber); });
}

Reading<std::vector<std::string>> ReadVector(std::string_view bytes) {
  return Guarded<std::vector<std::string>>(
      [&] { return ValueLines<std::string>(bytes, "a value (a decimal number)", DecimalNumber); });
}

std::ostream& operator<<(std::ostream& out, const NetworkTie& tie) {
  return out << '[' << tie.from << ' ' << tie.to << tie.tail << ']';
}

std::ostream& operator<<(std::ostream& out, SectionKind kind) {
  return out << (kind == SectionKind::Edges ? "*Edges" : "*Arcs");
}

std::ostream& operator<<(std::ostream& out, const NetworkSection& section) {
  out << section.kind;
  if (section.relation) out << " :" << *section.relation << " \"" << section.label << '"';
  out << " with " << section.ties.size() << " ties:";
  for (const NetworkTie& tie : section.ties) out << ' ' << tie;
  return out;
}

}  // namespace rowlink::test
