#!/usr/bin/env bash
# Starts the real VORNE window on a private Xvfb display, waits until the interface has reported
# itself ready and the window is shown, checks the window's title and maximised size, that a PDF
# is built in the window's web view (its chunk loaded from vorne://, under the app's
# content-security policy), and keeps a screenshot. Usage: window_smoke.sh VORNE_BINARY SCREENSHOT_FOLDER
set -euo pipefail
vorne=$1
shots=$2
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

# Xvfb picks a free display and writes its number on the descriptor we give it.
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_DATA_HOME="$work/data" HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export WEBKIT_DISABLE_COMPOSITING_MODE=1 LIBGL_ALWAYS_SOFTWARE=1 NO_AT_BRIDGE=1
mkdir -p "$HOME"
# A window manager, as on a desktop: it is what maximises the window.
openbox --sm-disable > "$work/wm.log" 2>&1 &
wm_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

"$vorne" --test-page-query "e2e&check-pdf=$work/check.pdf" > "$work/vorne.out" 2> "$work/vorne.err" &
app_pid=$!

# The interface must report itself ready (not the 5 s fallback) and the window must be shown.
for _ in $(seq 300); do
  grep -q 'vorne: interface ready' "$work/vorne.err" && grep -q 'vorne: window shown' "$work/vorne.err" && break
  kill -0 "$app_pid" 2>/dev/null || { echo "vorne ended early:"; cat "$work/vorne.err"; exit 1; }
  sleep 0.1
done
if ! grep -q 'vorne: interface ready' "$work/vorne.err"; then
  echo "the interface never reported itself ready:"; cat "$work/vorne.err" "$work/vorne.out"; exit 1
fi

info=$(xwininfo -root -tree | grep '"VORNE — BRANTEX"' | head -n1 || true)
[ -n "$info" ] || { echo "no window titled VORNE — BRANTEX"; xwininfo -root -tree; exit 1; }
window_id=$(awk '{print $1}' <<< "$info")
# The window manager maximises the window after it is shown: on a busy machine that can take a
# few seconds, so the size is read until it is maximised, for up to 15 s.
for _ in $(seq 150); do
  geometry=$(xwininfo -id "$window_id")
  width=$(awk '/Width:/ {print $2}' <<< "$geometry")
  [ "$width" -ge 1500 ] && break
  sleep 0.1
done
grep -q 'Map State: IsViewable' <<< "$geometry" || { echo "window not visible"; echo "$geometry"; exit 1; }
[ "$width" -ge 1500 ] || { echo "window not maximised (width $width)"; exit 1; }

# No system title bar: the window asks the window manager for no decorations.
hints=$(xprop -id "$window_id" _MOTIF_WM_HINTS 2>/dev/null || true)
grep -q '= 0x2, 0x0, 0x0' <<< "$hints" || { echo "the window asks for system decorations: $hints"; exit 1; }

# The interface reports itself ready before its first paint: take screenshots until the page
# shows (a blank or single-colour picture means it has not rendered), for up to 30 s.
colours=0
for _ in $(seq 60); do
  import -window root "$shots/window.png"
  colours=$(convert "$shots/window.png" -format '%k' info:)
  [ "$colours" -gt 8 ] && break
  sleep 0.5
done
[ "$colours" -gt 8 ] || { echo "the screenshot holds only $colours colours"; exit 1; }
# Restored, the window takes 1280 by 800 (plus the few pixels of its own resize border).
wmctrl -i -r "$window_id" -b remove,maximized_vert,maximized_horz
for _ in $(seq 50); do
  restored=$(xwininfo -id "$window_id")
  [ "$(awk '/Width:/ {print $2}' <<< "$restored")" -lt 1500 ] && break
  sleep 0.1
done
restored_width=$(awk '/Width:/ {print $2}' <<< "$restored")
restored_height=$(awk '/Height:/ {print $2}' <<< "$restored")
if [ "$restored_width" -lt 1280 ] || [ "$restored_width" -gt 1300 ] ||
   [ "$restored_height" -lt 800 ] || [ "$restored_height" -gt 820 ]; then
  echo "restored size ${restored_width}x${restored_height}, not 1280x800"; exit 1
fi

# The page builds a timetable PDF, then a document of three timetables fitted by several PDF
# workers, and writes them (or the failure) next to the other files.
for _ in $(seq 600); do
  [ -s "$work/check.pdf.overview.pdf" ] || [ -s "$work/check.pdf.error" ] && break
  sleep 0.1
done
[ -s "$work/check.pdf.error" ] && { echo "the window could not build a PDF: $(cat "$work/check.pdf.error")"; exit 1; }
[ -s "$work/check.pdf" ] || { echo "the window wrote no PDF"; exit 1; }
[ "$(head -c 5 "$work/check.pdf")" = "%PDF-" ] || { echo "the window's PDF does not start with %PDF-"; exit 1; }
if command -v pdffonts > /dev/null; then
  fonts=$(pdffonts "$work/check.pdf" | tail -n +3)
  [ -n "$fonts" ] && ! awk '{ if ($(NF-4) != "yes") bad = 1 } END { exit !bad }' <<< "$fonts" ||
    { echo "fonts not embedded in the window's PDF:"; pdffonts "$work/check.pdf"; exit 1; }
fi
[ -s "$work/check.pdf.overview.pdf" ] || { echo "the window wrote no document of several timetables"; exit 1; }
if command -v pdfinfo > /dev/null; then
  pages=$(pdfinfo "$work/check.pdf.overview.pdf" | awk '/^Pages:/ {print $2}')
  [ "$pages" = 3 ] || { echo "the document of three timetables has $pages pages"; exit 1; }
fi

# F1 reaches the page in the real web view: it opens the help dialog over the page and closes it
# again. The dialog covers most of the window, so the two pictures differ in many pixels.
differing() { compare -metric AE -fuzz 5% "$1" "$2" null: 2>&1 | awk '{print int($1)}' || true; }
xdotool windowactivate --sync "$window_id" 2>/dev/null || xdotool windowfocus "$window_id"
# The page may still be laying itself out again after the size was restored: the reference
# picture is taken once two pictures in a row agree.
import -window root "$work/before-help.png"
for _ in $(seq 40); do
  sleep 0.25
  import -window root "$work/still.png"
  [ "$(differing "$work/before-help.png" "$work/still.png")" -lt 100 ] && break
  mv "$work/still.png" "$work/before-help.png"
done
xdotool key F1
help_shown=0
for _ in $(seq 40); do
  sleep 0.25
  import -window root "$work/help.png"
  [ "$(differing "$work/before-help.png" "$work/help.png")" -gt 200000 ] && { help_shown=1; break; }
done
[ "$help_shown" = 1 ] || { echo "F1 did not open the help dialog in the window"; exit 1; }
cp "$work/help.png" "$shots/window-help.png"
xdotool key F1
help_closed=0
for _ in $(seq 40); do
  sleep 0.25
  import -window root "$work/after-help.png"
  [ "$(differing "$work/before-help.png" "$work/after-help.png")" -lt 20000 ] && { help_closed=1; break; }
done
[ "$help_closed" = 1 ] || { echo "F1 again did not close the help dialog in the window"; exit 1; }

echo "window shown, ${width}px wide, PDF built in it, F1 opens and closes the help, screenshot in $shots/window.png ($colours colours)"
