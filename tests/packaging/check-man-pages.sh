#!/usr/bin/env bash
# The manual pages render without warnings, and each names every command and option that its
# program's --help lists (so a new command or option cannot be left out of its page).
#   check-man-pages.sh MAN_DIR VELQUIST_CLI VELQUIST_SIM [VELQUIST]
set -euo pipefail
man_dir="$1" cli="$2" sim="$3" gui="${4:-}"
fail=0
complain() { echo "$*" >&2; fail=1; }

for page in "$man_dir"/*.[0-9]; do
  warnings="$(groff -t -man -Tutf8 -ww -z "$page" 2>&1)"
  [ -z "$warnings" ] || complain "$(basename "$page"): $warnings"
done

# The page's text with troff's escaped hyphens and quotes made plain (read whole, so that grep
# stopping early never breaks the pipe).
plain() { local text; text="$(sed 's/\\-/-/g; s/\\(dq/"/g; s/\\f[BIRP]//g' "$man_dir/$1")"; printf '%s\n' "$text"; }
# The subcommands a CLI11 help lists.
subcommands() { sed -n '/^Subcommands:/,/^$/p' | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p'; }
# The options a help text lists.
options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }

has_option() { # page option
  grep -q -- "$2" <<<"$(plain "$1")" || complain "$1 does not name the option $2"
}
has_command() { # page words...
  grep -E '^\.(B|BI|BR|TP)' <<<"$(plain "$1")" | grep -E "(^|[ \"])$2([ \"]|$)" >/dev/null || complain "$1 does not name the command \"$2\""
}

help="$("$cli" --help)"
for o in $(options <<<"$help"); do has_option velquist-cli.1 "$o"; done
for c in $(subcommands <<<"$help"); do
  sub="$("$cli" "$c" --help)"
  group="$(subcommands <<<"$sub")"
  if [ -n "$group" ]; then
    for s in $group; do
      has_command velquist-cli.1 "$c $s"
      for o in $(options <<<"$("$cli" "$c" "$s" --help)"); do has_option velquist-cli.1 "$o"; done
    done
  else
    has_command velquist-cli.1 "$c"
    for o in $(options <<<"$sub"); do has_option velquist-cli.1 "$o"; done
  fi
done

for o in $(options <<<"$("$sim" --help)"); do has_option velquist-sim.1 "$o"; done
if [ -n "$gui" ]; then
  for o in $(options <<<"$("$gui" --help)"); do has_option velquist.1 "$o"; done
fi
exit $fail
