#!/bin/sh
# Runs a command on its own session bus with an unlocked gnome-keyring (Secret Service) on it.
set -e
home=$(mktemp -d)
export HOME="$home"
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session --config-file="$(dirname "$0")/../dbus-session.conf" -- sh -c '
  eval "$(printf "%s" test-password | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
  # On a loaded machine the daemon can take a while to claim its name; the store would fall back.
  i=0
  until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    i=$((i + 1)); [ "$i" -gt 100 ] && break; sleep 0.1
  done
  "$@"; status=$?
  pkill -u "$(id -u)" -f "gnome-keyring-daemon.*$HOME" 2>/dev/null || true
  exit $status' sh "$@"
