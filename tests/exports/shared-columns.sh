#!/usr/bin/env bash
# The CSV reading with one column in two roles: each role must get the cell
# as it stands in the file, made what that role makes of it, whatever the
# other role makes of the same cell. A name is not a value, so its decimal
# comma stays; an info column is copied, so a value's comma stays there too;
# a quoted line break is one blank in every role.
#   tests/exports/shared-columns.sh [BUILD]   the program of BUILD (default build/)
# Exits non-zero when any case differs, printing it.
set -euo pipefail
cd "$(dirname "$0")/../.."
rowlink="$PWD/${1:-build}/shell/rowlink"
[ -x "$rowlink" ] || { echo "No program at $rowlink: build it first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each case: the input (printf format), the options besides --csv, the
# network's lines that must be in it (a | between lines).
cases=(
  '"a\r\nb",c\r\n|--separator=comma --info1=1|1 "a b"|1 2 a b'
  '"a\r\nb",c\r\n|--separator=comma --first=1 --second=1|1 "a b"|*Vertices 1|1 1'
  '"a\r\nb",c\r\n|--separator=comma --info1=1 --info2=1|1 2 a b a b'
  'x,"3,5"\r\n|--separator=comma --value=2|2 "3,5"|1 2 3.5'
  '"3,5",y,z\r\n|--separator=comma --value=1 --info1=1|1 "3,5"|1 2 3.5 3,5'
  'x;y;2,5\r\n|--separator=semicolon --value=3 --info1=3|1 2 2.5 2,5'
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r -a part <<<"$entry"
  # shellcheck disable=SC2059
  printf "${part[0]}" >"$work/in.csv"
  read -r -a options <<<"${part[1]}"
  if ! "$rowlink" --csv --input="$work/in.csv" --output="$work/out.net" "${options[@]}" \
       2>"$work/err"; then
    echo "FAILED: ${part[0]} ${part[1]}: $(cat "$work/err")"
    failed=$((failed + 1))
    continue
  fi
  tr -d '\r' <"$work/out.net" >"$work/lines"
  for want in "${part[@]:2}"; do
    if ! grep -qxF -- "$want" "$work/lines"; then
      echo "DIFFERENT: ${part[0]} ${part[1]}: no line \"$want\" in"
      sed 's/^/  /' "$work/lines"
      failed=$((failed + 1))
      break
    fi
  done
done
echo "$(( ${#cases[@]} - failed )) passed, $failed failed"
[ $failed -eq 0 ]
