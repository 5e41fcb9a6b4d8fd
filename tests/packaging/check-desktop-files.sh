#!/usr/bin/env bash
# The desktop file validates, the MIME XML is well formed and loads into a MIME database, the
# desktop file's types are the XML's, each type has its icon, and each document extension
# (given as arguments) resolves to one of the types.
#   check-desktop-files.sh PACKAGING_DIR EXT...
set -euo pipefail
dir="$1"
shift
desktop="$dir/velquist.desktop"
xml="$dir/velquist-mime.xml"
fail=0
complain() { echo "$*" >&2; fail=1; }

desktop-file-validate "$desktop" || complain "velquist.desktop does not validate"
xmllint --noout "$xml" || complain "velquist-mime.xml is not well formed"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/velquist.xml"
XDG_DATA_DIRS="$work" update-mime-database "$work/mime" 2>"$work/errors" || complain "update-mime-database refused the XML"
if [ -s "$work/errors" ]; then complain "update-mime-database: $(cat "$work/errors")"; fi

types="$(grep -o 'type="application/x-velquist-[a-z]*"' "$xml" | grep -v sub-class | sed 's/type="//; s/"//' | sort -u)"
listed="$(sed -n 's/^MimeType=//p' "$desktop" | tr ';' '\n' | sed '/^$/d' | sort -u)"
[ "$types" = "$listed" ] || complain "the desktop file's MimeType ($listed) is not the XML's types ($types)"
for t in $types; do
  [ -f "$dir/icons/${t/\//-}.svg" ] || complain "no icon icons/${t/\//-}.svg for $t"
done
for ext in "$@"; do
  lower="$(printf '%s' "$ext" | tr '[:upper:]' '[:lower:]')"
  grep -q ":application/x-velquist-[a-z]*:\*$lower$" "$work/mime/globs2" 2>/dev/null ||
    grep -q ":application/x-velquist-[a-z]*:\*$lower:" "$work/mime/globs2" ||
    complain "no MIME type for *$ext"
done
exit $fail
