#!/bin/sh
# Runs a command on a fresh private session bus, with an unlocked gnome-keyring on another bus
# whose address is in BRINDLECAP_TEST_KEYRING_BUS (the keyring stand-in passes calls on to it).
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../platform/with-keyring.sh" sh -c '
  BRINDLECAP_TEST_KEYRING_BUS="$DBUS_SESSION_BUS_ADDRESS" exec dbus-run-session --config-file="$0" -- "$@"' \
  "$here/../../dbus-session.conf" "$@"
