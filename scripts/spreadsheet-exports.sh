#!/usr/bin/env bash
# Reads real spreadsheet exports with --csv: LibreOffice Calc saves one
# small sheet in each shape that users bring (comma UTF-8, semicolon with
# decimal commas as a German locale writes it, tab, CR and CR LF line ends,
# UTF-16 "Unicode" text with its byte-order mark, every text cell quoted,
# and Excel's sep=; first line behind a byte-order mark), and each network
# that rowlink writes from them must be the one the sheet's own cells give:
# its names with " as ' and line breaks and tabs as blanks, its values with
# a decimal point.
#   scripts/spreadsheet-exports.sh [BUILD]   the program of BUILD (default build/)
# Exits non-zero on any difference, printing it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rowlink="$PWD/$build/shell/rowlink"
[ -x "$rowlink" ] || { echo "No program at $rowlink: build it first" >&2; exit 1; }

bash scripts/setup.sh libreoffice-calc-nogui python3
python=/usr/bin/python3

# The sheets, the exports and the networks, kept for a look after a failure.
work="$PWD/build-exports"
rm -rf "$work"
mkdir -p "$work"

# The sheet, written twice as a flat OpenDocument file: its values formatted
# in English (decimal point) and in German (decimal comma), and what the
# network of its ties must be. The sheet is its header row and the rows of
# ties: first name, second name, value, note (the note goes onto each tie
# line as info). A name's line break is a new paragraph of the cell.
"$python" - "$work" <<'PY'
import sys
from xml.sax.saxutils import escape

work = sys.argv[1]
header = ["From", "To", "Weight", "Note"]
rows = [
    ["Smith, John", "O'Brien; Pat", "2.5", 'said "hi"'],
    ["Müller", 'Zoë "Z" Ångström', "0.125", "first line\nsecond line"],
    ["two\nlines", "tab\there", "10", "plain"],
    ['"quoted"', "Smith, John", "-3.75", "semi;colon, comma"],
    ["Ærøskøbing", "müller", "1234567.75", "ünïcödé"],
    ["smith, john", "Çağrı", "0.5", "case differs from Smith"],
    ["José", "François", "3", "whole number"],
    ["a;b,c", "'apostrophes'", "", "empty value"],
]

def paragraphs(text):
    # A tab must stay a character: ODF's whitespace rules would fold it.
    return "".join("<text:p>%s</text:p>" % escape(line).replace("\t", "&#9;")
                   for line in text.split("\n"))

def cell(text, number):
    if number:
        if text == "":
            return "<table:table-cell/>"
        return ('<table:table-cell table:style-name="Value" office:value-type="float" '
                'office:value="%s"/>' % text)
    return '<table:table-cell office:value-type="string">%s</table:table-cell>' % paragraphs(text)

def sheet(language, country):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"',
        ' xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"',
        ' xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"',
        ' xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"',
        ' xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"',
        ' office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
        '<office:styles>',
        # A number format of the locale, as a German user's sheet has: the
        # export writes values as the cells show them.
        '<number:number-style style:name="N0" number:language="%s" number:country="%s">'
        '<number:number number:min-integer-digits="1"/></number:number-style>' % (language, country),
        '<style:style style:name="Value" style:family="table-cell" style:data-style-name="N0"/>',
        '</office:styles>',
        '<office:body><office:spreadsheet><table:table table:name="Ties">',
    ]
    lines.append("<table:table-row>%s</table:table-row>" % "".join(cell(h, False) for h in header))
    for row in rows:
        lines.append("<table:table-row>%s</table:table-row>" % "".join(
            cell(text, column == 2) for column, text in enumerate(row)))
    lines.append("</table:table></office:spreadsheet></office:body></office:document>")
    return "\n".join(lines) + "\n"

with open(work + "/ties-en.fods", "w", encoding="utf-8") as f:
    f.write(sheet("en", "US"))
with open(work + "/ties-de.fods", "w", encoding="utf-8") as f:
    f.write(sheet("de", "DE"))

# The network these ties give, as the sheet holds them. Names are made
# writable; one name is one vertex whatever the case of its letters a to z;
# vertices are numbered as they first appear; an empty value is 0.
def writable(text):
    return text.replace("\r\n", " ").replace('"', "'").replace("\r", " ") \
               .replace("\n", " ").replace("\t", " ")

def folded(name):
    return "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in name)

numbers, names, ties = {}, [], []
for first, second, value, note in rows:
    ends = []
    for name in (writable(first), writable(second)):
        if folded(name) not in numbers:
            names.append(name)
            numbers[folded(name)] = len(names)
        ends.append(numbers[folded(name)])
    ties.append("%d %d %s [%s]" % (ends[0], ends[1], value or "0", writable(note)))
lines = ["*Vertices %d" % len(names)]
lines += ['%d "%s"' % (k, name) for k, name in enumerate(names, 1)]
lines += ["*Edges"] + ties
with open(work + "/expected.net", "wb") as f:
    f.write("".join(line + "\r\n" for line in lines).encode("utf-8"))
PY

# A profile of its own, so that no other LibreOffice running on the machine
# takes the conversions over, and none is left in the user's home.
profile="file://$work/profile"
# The CSV filter's options, in LibreOffice's token order: field separator,
# text delimiter, character set (76 UTF-8, 65535 UTF-16 "Unicode"), first
# line (import only), column formats (import only), language, quote all
# text cells, detect special numbers (import only), save cell contents as
# shown.
export_sheet() {  # NAME SHEET SEPARATOR CHARSET QUOTE_ALL
  local name=$1 sheet=$2 filter="Text - txt - csv (StarCalc):$3,34,$4,1,,0,$5,true,true"
  mkdir -p "$work/out-$name"
  soffice -env:UserInstallation="$profile" --headless --convert-to "csv:$filter" \
    --outdir "$work/out-$name" "$work/$sheet.fods" >"$work/soffice-$name.log" 2>&1 || {
      cat "$work/soffice-$name.log"; exit 1; }
  mv "$work/out-$name/$sheet.csv" "$work/$name.csv"
  rmdir "$work/out-$name"
}
export_sheet comma-utf8-lf ties-en 44 76 false
export_sheet semicolon-decimal-comma ties-de 59 76 false
export_sheet tab ties-en 9 76 false
export_sheet unicode-utf16 ties-en 9 65535 false
export_sheet all-quoted ties-en 44 76 true

# LibreOffice ends lines as the system does (LF here) and has no option for
# others: the CR file (as old Mac programs write) and the CR LF file (as
# Windows programs write) are the comma export with its line ends changed,
# those inside quoted cells too.
sed -z 's/\n/\r/g' "$work/comma-utf8-lf.csv" >"$work/comma-cr.csv"
sed -z 's/\n/\r\n/g' "$work/comma-utf8-lf.csv" >"$work/comma-crlf.csv"
# Excel's "sep=" line, behind a UTF-8 byte-order mark, ahead of the German
# export; the run is given another separator, which the line overrides.
{ printf '\xef\xbb\xbfsep=;\r\n'; cat "$work/semicolon-decimal-comma.csv"; } >"$work/excel-sep-bom.csv"

# The shapes of the files themselves, so that a change of LibreOffice's
# writing cannot leave a shape untested unnoticed.
shape_problems=""
shape() {  # FILE DESCRIPTION TEST...
  local file=$1 description=$2
  shift 2
  "$@" "$work/$file.csv" || shape_problems+="$file is not $description"$'\n'
}
first_bytes() { head -c "$1" "$2" | od -An -tx1 | tr -d ' \n'; }
utf16le_bom() { [ "$(first_bytes 2 "$1")" = fffe ]; }
utf8_bom_sep() { [ "$(first_bytes 10 "$1")" = efbbbf7365703d3b0d0a ]; }  # EF BB BF sep=; CR LF
no_cr() { ! grep -q $'\r' "$1"; }
decimal_commas() { grep -q ';2,5;' "$1" && grep -q ';1234567,75;' "$1"; }
quoted_names() { grep -q '^"José","François",3,' "$1"; }
bare_names() { grep -q '^José,François,3,' "$1"; }
shape comma-utf8-lf "comma-separated UTF-8 with LF ends and bare plain cells" bare_names
shape comma-utf8-lf "without CRs" no_cr
shape semicolon-decimal-comma "written with decimal commas" decimal_commas
shape unicode-utf16 "UTF-16 LE with its byte-order mark" utf16le_bom
shape all-quoted "quoting every text cell" quoted_names
shape excel-sep-bom "opened by a byte-order mark and sep=;" utf8_bom_sep
if [ -n "$shape_problems" ]; then
  printf '%s' "$shape_problems"
  exit 1
fi

# Each export through rowlink, with the value and the note columns.
status=0
check() {  # FILE OPTION...
  local file=$1 ok=yes
  shift
  local net="$work/${file%.csv}.net" err="$work/${file%.csv}.err"
  if ! "$rowlink" --csv --input="$work/$file" --output="$net" --skip=1 --value=3 \
       --info1=4 --prefix1='[' --suffix1=']' "$@" 2>"$err"; then
    echo "FAILED: $file: $(cat "$err")"
    status=1
    return
  fi
  if ! diff <(tr -d '\r' <"$work/expected.net") <(tr -d '\r' <"$net") >"$work/diff.txt"; then
    echo "DIFFERENT: $file (< expected, > written)"
    cat "$work/diff.txt"
    ok=no
  elif ! cmp -s "$work/expected.net" "$net"; then
    echo "DIFFERENT: $file: the lines are right, their ends are not all CR LF"
    ok=no
  fi
  # Every value is a number or empty, which is 0: no message.
  if [ -s "$err" ]; then
    echo "UNEXPECTED MESSAGES: $file:"
    cat "$err"
    ok=no
  fi
  if [ $ok = yes ]; then echo "as the sheet: $file"; else status=1; fi
}
check comma-utf8-lf.csv --separator=comma
check semicolon-decimal-comma.csv --separator=semicolon
check tab.csv --separator=tab
check comma-cr.csv --separator=comma
check comma-crlf.csv --separator=comma
check unicode-utf16.csv --separator=tab
check all-quoted.csv --separator=comma
check excel-sep-bom.csv --separator=comma
exit $status
