#!/bin/sh
# Writes every level's REJECT of the Freedoom WADs (copies) with zyk and checks them.
# Usage: bench/check_freedoom.sh BUILD_DIR [zyk options...]
#   Without options the runs use -perfect; "--default" runs without options.
set -eu
build=${1:?usage: check_freedoom.sh BUILD_DIR [zyk options...]}
shift
if [ $# -eq 0 ]; then set -- -perfect; elif [ "$1" = --default ]; then shift; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
  done
  "$build/bench/zyk_reject_check" "$work/$wad" || status=1
done
exit $status
