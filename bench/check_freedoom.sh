#!/bin/sh
# Writes every level's REJECT of the Freedoom WADs (copies) with zyk and checks them.
# Usage: bench/check_freedoom.sh BUILD_DIR [zyk options...]
#   Without options the runs use -perfect; "--default" runs without options.
#   CHECK_ARGS (for instance "--segments 200000 --seed 7") goes to the checker.
set -eu
build=${1:?usage: check_freedoom.sh BUILD_DIR [zyk options...]}
shift
if [ $# -eq 0 ]; then set -- -perfect; elif [ "$1" = --default ]; then shift; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
status=0
for wad in freedoom1.wad freedoom2.wad freedm.wad; do
  src=/usr/share/games/doom/$wad
  [ -f "$src" ] || continue
  cp "$src" "$work/$wad"
  levels=$("$build/bench/zyk_reject_check" --list "$work/$wad")
  for level in $levels; do
    if ! "$build/zyk" "$work/$wad" "-$level" "$@" -nomap </dev/null >"$work/log" 2>&1; then
      echo "zyk failed on $wad $level:"; tail -5 "$work/log"; status=1
    fi
    # A poison build reports how many view nodes it held.
    tr '\r' '\n' <"$work/log" | sed -n "s/.*poison build: /$wad $level: /p"
  done
  # shellcheck disable=SC2086
  "$build/bench/zyk_reject_check" ${CHECK_ARGS:-} "$work/$wad" || status=1
done
exit $status
