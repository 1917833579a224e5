#!/bin/sh
# Runs a test with a Secret Service (gnome-keyring) on the private session bus
# that dbus-run-session started, unlocked with a throw-away password.
#
# The keyring's files live in a folder of this run alone: the suites that use
# a keyring run at once under ctest, and two daemons on one user's keyrings
# (one unlocking, the other creating the login keyring) leave each other a
# locked collection. The bus starts a daemon of its own on demand too, so it
# is told the same folder.
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
    own=$(mktemp -d "${TMPDIR:-/tmp}/pawtrail-keyring.XXXXXX") || exit 1
    trap 'rm -rf "$own"' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    XDG_DATA_HOME="$own"
    export XDG_DATA_HOME
    dbus-update-activation-environment XDG_DATA_HOME >/dev/null 2>&1
    export $(printf 'test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null) >/dev/null 2>&1
    "$@"
    exit $?
fi
exec "$@"
