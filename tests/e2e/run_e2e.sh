#!/usr/bin/env bash
# End-to-end run of the real program: a demo database in a temporary folder, the program under a
# private X server and accessibility bus, driven by e2e_report.py as a user would drive it.
#
#   tests/e2e/run_e2e.sh BUILD_DIR
#
# Exit code 0 when the scenario passed, 1 when it failed, 77 when this machine lacks the X server
# or the accessibility tools (CTest reports a skip). E2E_KEEP=1 keeps the temporary folder (it is
# always kept after a failure, with screenshots and logs).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="$(cd "${1:?usage: run_e2e.sh BUILD_DIR}" && pwd)"
readonly skip=77
python=/usr/bin/python3 # Debian's python: it sees python3-pyatspi
bus_launcher=/usr/libexec/at-spi-bus-launcher

missing=()
for tool in Xvfb setxkbmap xdotool dbus-daemon dbus-send; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[ -x "$bus_launcher" ] || missing+=("$bus_launcher")
if [ ! -x "$python" ] || ! "$python" -c 'import pyatspi' 2>/dev/null; then
  missing+=("python3-pyatspi")
fi
if [ ${#missing[@]} -ne 0 ]; then
  echo "e2e: skipped, missing: ${missing[*]} (scripts/install-deps installs them)"
  exit $skip
fi
for file in "$build/app/zentrop" "$build/tools/zentrop-cli"; do
  if [ ! -x "$file" ]; then
    echo "e2e: $file is not built"
    exit 1
  fi
done

work="$(mktemp -d "${TMPDIR:-/tmp}/zentrop-e2e.XXXXXX")"
xvfb_pid=""
bus_pid=""
bus_launcher_pid=""
driver_pid=""
result=1

stop() {
  local pid
  for pid in "$@"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
  done
}

teardown() {
  trap '' INT TERM # a second interrupt must not cut the teardown short
  # The driver (its program loses the display below and ends), the accessibility bus (it ends its
  # own bus daemon), the session bus (the registry daemon leaves with it), the X server last.
  stop "$driver_pid" "$bus_launcher_pid" "$bus_pid" "$xvfb_pid"
  wait 2>/dev/null
  if [ "$result" -eq 0 ] && [ "${E2E_KEEP:-0}" != 1 ]; then
    rm -rf "$work"
  else
    echo "e2e: files of this run kept in $work"
  fi
}
trap teardown EXIT
trap 'exit 1' INT TERM

fail() {
  echo "e2e: $1"
  [ -n "${2:-}" ] && cat "$2"
  exit 1
}

# Polls a command for up to the given seconds.
wait_until() {
  local tries=$(($1 * 10))
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

has_line() { grep -q . "$1" 2>/dev/null; }

a11y_bus_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

# Everything the program, the buses and the driver write stays in the temporary folder: the lock
# and socket of the single-instance check too, so a program the developer has open does not
# interfere.
mkdir -p "$work/home" "$work/runtime" "$work/tmp" "$work/xdg" "$work/artifacts"
chmod 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"
export XDG_CONFIG_HOME="$work/xdg/config" XDG_CACHE_HOME="$work/xdg/cache" XDG_DATA_HOME="$work/xdg/data"
export TMPDIR="$work/tmp"
export LC_ALL=C.UTF-8
# The program keeps Zentrop.ini and the INI folder of report schemes in ZENTROP_HOME.
export ZENTROP_HOME="$work/home"
export ZAZ_INI="$work/home/ZAZ.ini"

cli="$build/tools/zentrop-cli"
database="$work/home/demo.fdb"
"$cli" init-db "$database" --demo --people 30 >"$work/init-db.log" 2>&1 ||
  fail "the demo database was not created" "$work/init-db.log"
cat >"$ZAZ_INI" <<INI
[ZAZ]
Path=$database
Location=LOCAL
PROTOCOL=TCP

[LN]
L=$("$cli" scramble SYSDBA)
P=$("$cli" scramble masterkey)

[NET]
ReqTime=15
INI

# A private X server on the first free display: it writes the display number once it accepts
# connections. Without -noreset it would reset whenever its last client leaves (setxkbmap and the
# bus launcher come and go before the program), refusing the program's connection meanwhile.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until 10 has_line "$work/display" || fail "Xvfb did not start" "$work/xvfb.log"
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
# The Russian layout as the second group: xdotool then types Cyrillic with keys the keymap has.
# Otherwise it rebinds a spare key for each letter, and the program now and then reads the key
# before it sees the new binding and loses the letter.
setxkbmap -layout us,ru || fail "setxkbmap could not set the keyboard layouts"

# A private session bus, and the accessibility bus on it that Qt publishes its widgets to. The bus
# daemon stays a child of this script, so even a run killed from outside leaves none behind.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
bus_pid=$!
wait_until 10 has_line "$work/bus" || fail "dbus-daemon did not start a session bus" "$work/dbus.log"
DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"
export DBUS_SESSION_BUS_ADDRESS
"$bus_launcher" --launch-immediately >"$work/at-spi.log" 2>&1 &
bus_launcher_pid=$!
# The program asks the session bus for the accessibility bus once, at start: it must be there.
wait_until 10 a11y_bus_up || fail "the accessibility bus did not start" "$work/at-spi.log"

export QT_QPA_PLATFORM=xcb
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_STYLE_OVERRIDE

# In the background, so that an interrupt reaches the teardown at once; -B keeps the source folder
# free of compiled files.
"$python" -B "$here/e2e_report.py" --build "$build" --work "$work" &
driver_pid=$!
wait "$driver_pid"
result=$?
driver_pid=""
exit $result
