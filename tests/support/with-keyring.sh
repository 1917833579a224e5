#!/bin/sh
# Runs a test with a Secret Service (gnome-keyring) on the private session bus
# that dbus-run-session started, unlocked with a throw-away password.
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
    export $(printf 'test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null) >/dev/null 2>&1
fi
exec "$@"
