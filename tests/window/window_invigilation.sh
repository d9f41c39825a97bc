#!/usr/bin/env bash
# The invigilation page in the real VORNE window on a private Xvfb display, driven by a scripted
# pointer: the page's own question box answers a delete (« Annuler » keeps the exam, « Supprimer »
# deletes it), and the board's HTML5 drag and drop moves an exam to another day and hour. The
# project comes in as the saved session; what the page did is read back from the session the
# page autosaves. Usage: window_invigilation.sh VORNE_BINARY PROJECT_FILE SCREENSHOT_FOLDER
set -euo pipefail
vorne=$1
project=$2
shots=$3
mkdir -p "$shots"
work=$(mktemp -d)
cleanup() {
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "$1"
  import -window root "$shots/invigilation-window-failure.png" 2>/dev/null || true
  cat "$work/vorne.err"
  exit 1
}

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_DATA_HOME="$work/data" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
mkdir -p "$HOME" "$XDG_DATA_HOME/com.brantex.vorne"
session="$XDG_DATA_HOME/com.brantex.vorne/current-session.json"
cp "$project" "$session"
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

"$vorne" > "$work/vorne.out" 2> "$work/vorne.err" &
app_pid=$!

# The colour of one screen pixel, as RRGGBB.
pixel() {
  import -window root "$work/now.png"
  convert "$work/now.png" -format "%[hex:p{$1,$2}]" info:
}
# Waits (up to 60 s, the machine may be loaded) until the pixel at X Y has (or, with "!", has
# not) the colour given.
wait_pixel() {
  local x=$1 y=$2 want=$3 seen
  for _ in $(seq 120); do
    seen=$(pixel "$x" "$y")
    if [ "${want#!}" != "$want" ]; then [ "$seen" != "${want#!}" ] && return 0
    else [ "$seen" = "$want" ] && return 0; fi
    sleep 0.5
  done
  fail "pixel $x,$y is $seen, waited for $want ($4)"
}
click() { xdotool mousemove "$1" "$2"; sleep 0.2; xdotool click 1; }
# Waits until the autosaved session satisfies a Python test on its exam sessions `s`.
wait_session() {
  for _ in $(seq 120); do
    python3 - "$session" "$1" <<'EOF' && return 0
import json, sys
try:
    s = {e['id']: e for e in json.load(open(sys.argv[1]))['surveillance_sessions']}
except (OSError, ValueError):
    sys.exit(1)
sys.exit(0 if eval(sys.argv[2]) else 1)
EOF
    sleep 0.5
  done
  fail "the saved session never satisfied: $1"
}

for _ in $(seq 600); do
  grep -q 'vorne: interface ready' "$work/vorne.err" && grep -q 'vorne: window shown' "$work/vorne.err" && break
  kill -0 "$app_pid" 2>/dev/null || fail "vorne ended early"
  sleep 0.1
done
grep -q 'vorne: window shown' "$work/vorne.err" || fail "the window was never shown"

# The maximised window is 1600 by 1000: the places below are the page's at that size.
# "Surveillances" in the side bar has a pale magenta icon once the page is drawn, and turns
# magenta once its page is open.
wait_pixel 30 508 F8E5FA "the side bar"
sleep 1
click 101 508
wait_pixel 30 508 C73FD8 "the invigilation page"
sleep 1

# "Supprimer" on the third exam (6e C): the page's own question box greys the page behind it.
page_colour=$(pixel 1000 900)
click 1390 567
wait_pixel 1000 900 "!$page_colour" "the question box"
import -window root "$shots/invigilation-window-confirm.png"
xdotool key Escape  # « Annuler »
wait_pixel 1000 900 "$page_colour" "the box closing"
sleep 1
# Then "Supprimer" on the second exam (6e B), answered with Enter: the box gives its action button
# the focus, as a native box does. Only that exam goes.
click 1390 498
wait_pixel 1000 900 "!$page_colour" "the second question box"
xdotool key Return  # « Supprimer »
wait_pixel 1000 900 "$page_colour" "the second box closing"
wait_session "'s2' not in s and 's3' in s and 's1' in s"

# "Aperçus", then "Par classe": 6e A's exam sits on Monday at 08:00.
click 1112 135
wait_pixel 1072 122 1C5CAB "the Aperçus tab"
sleep 1
click 563 278
wait_pixel 522 268 0EA5E9 "the class view"
wait_pixel 700 440 0EA5E9 "6e A's exam on the board"
sleep 1
# Dragged by small steps to Tuesday 14:00: two days share the board, each at its widest (360 px).
xdotool mousemove 762 415
sleep 0.3
xdotool mousedown 1
for step in $(seq 1 20); do
  xdotool mousemove $((762 + step * 360 / 20)) $((415 + step * 276 / 20))
  sleep 0.05
done
sleep 0.5
import -window root "$shots/invigilation-window-drag.png"
xdotool mouseup 1
wait_session "s['s1']['date'] == '2026-12-15' and s['s1']['start_time'] == '14:00'"
sleep 0.5
import -window root "$shots/invigilation-window-dropped.png"
echo "the question box answered « Annuler » and « Supprimer » in the window; the board's drag moved an exam (screenshots in $shots)"
