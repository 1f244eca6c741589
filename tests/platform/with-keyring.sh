#!/bin/sh
# Runs a command on its own session bus with an unlocked gnome-keyring (Secret Service) on it.
set -e
home=$(mktemp -d)
export HOME="$home"
unset DBUS_SESSION_BUS_ADDRESS
exec dbus-run-session --config-file="$(dirname "$0")/../dbus-session.conf" -- sh -c '
  eval "$(printf "%s" test-password | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
  "$@"; status=$?
  pkill -u "$(id -u)" -f "gnome-keyring-daemon.*$HOME" 2>/dev/null || true
  exit $status' sh "$@"
