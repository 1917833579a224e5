#!/bin/sh
# Runs a test with a Secret Service (gnome-keyring) on the private session bus
# that dbus-run-session started, unlocked with a throw-away password.
#
# The keyring's files and its control socket live in a folder of this run
# alone: the suites that use a keyring run at once under ctest, and daemons
# that share one user's keyrings leave each other a locked collection or a
# half-written keyring file. The test starts only once the daemon owns the
# Secret Service's name on the bus: a test that asks before would have the
# bus start a second daemon on the same files. The daemon ends with the test.
if command -v gnome-keyring-daemon >/dev/null 2>&1; then
    own=$(mktemp -d "${TMPDIR:-/tmp}/pawtrail-keyring.XXXXXX") || exit 1
    keyring=
    trap '[ -n "$keyring" ] && kill "$keyring" 2>/dev/null; rm -rf "$own"' EXIT
    trap 'exit 129' HUP
    trap 'exit 130' INT
    trap 'exit 143' TERM
    mkdir -m 700 "$own/data" "$own/runtime"
    XDG_DATA_HOME="$own/data"
    XDG_RUNTIME_DIR="$own/runtime"
    export XDG_DATA_HOME XDG_RUNTIME_DIR
    dbus-update-activation-environment XDG_DATA_HOME XDG_RUNTIME_DIR >/dev/null 2>&1
    printf 'test' | gnome-keyring-daemon --foreground --unlock --components=secrets \
        >"$own/daemon.out" 2>&1 &
    keyring=$!
    # Its name on the bus is the proof that it serves; a daemon that ended
    # serves nothing, and the test says so. On a busy machine that may take
    # long: the wait says once a minute what it waits for, and gives up at
    # nine tenths of the suite's time (QTEST_FUNCTION_TIMEOUT, which
    # pawtrail_add_test sets), saying so, so that a daemon that never serves
    # is told as such and not as a suite that ctest killed. Without that time
    # it waits as long as it takes.
    what='the keyring daemon to own org.freedesktop.secrets on the session bus'
    limit_ms=${QTEST_FUNCTION_TIMEOUT:-}
    case $limit_ms in
    '' | *[!0-9]*) limit_ms= ;;
    esac
    since=$(date +%s)
    report=60
    until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'; do
        kill -0 "$keyring" 2>/dev/null || break
        waited=$(($(date +%s) - since))
        if [ "$waited" -ge "$report" ]; then
            echo "with-keyring.sh: still waiting after $waited s for $what" >&2
            report=$((report + 60))
        fi
        if [ -n "$limit_ms" ] && [ $((waited * 1000)) -ge $((limit_ms / 10 * 9)) ]; then
            echo "with-keyring.sh: gave up after $waited s (nine tenths of the suite's" \
                "time, QTEST_FUNCTION_TIMEOUT=$limit_ms) waiting for $what" >&2
            exit 1
        fi
        sleep 0.05
    done
    GNOME_KEYRING_CONTROL="$XDG_RUNTIME_DIR/keyring"
    export GNOME_KEYRING_CONTROL
    "$@"
    exit $?
fi
exec "$@"
