#!/bin/sh
# Runs a suite with its temporary folder (TMPDIR: its homes, its databases,
# its own files) in a folder of its own on a RAM-backed file system, where
# the machine has one with room for every suite at once at
# `ctest --parallel $(nproc)`; else as it stands (where TMPDIR points, the
# disk). A suite that saves a database many times then waits for no disk:
# beside a machine's disk writers (scripts/busy-machine) it takes about as
# long as on an idle machine.
#
#   PAWTRAIL_RAM_TEMP=FOLDER PAWTRAIL_RAM_TEMP_MB=N temp-in-ram.sh COMMAND [ARG...]
#
# FOLDER is the RAM-backed file system (/dev/shm), N the megabytes one suite
# may need at most there: it is used when it is a tmpfs with N times the
# number of processors free. The folder goes when the suite ends; one that a
# killed run left (its owner's process is gone) goes at the next start.
ram=${PAWTRAIL_RAM_TEMP:-}
need_mb=${PAWTRAIL_RAM_TEMP_MB:-0}

inRam() {
    [ -n "$ram" ] && [ -d "$ram" ] && [ -w "$ram" ] || return 1
    case $(stat -f -c %T "$ram" 2>/dev/null) in
    tmpfs | ramfs) ;;
    *) return 1 ;;
    esac
    free_kb=$(df -Pk "$ram" 2>/dev/null | awk 'NR == 2 { print $4 }')
    [ -n "$free_kb" ] && [ "$free_kb" -ge $((need_mb * 1024 * $(nproc))) ]
}

if ! inRam; then
    exec "$@"
fi

for left in "$ram"/pawtrail-tests.*; do
    [ -O "$left" ] || continue
    owner=${left#"$ram"/pawtrail-tests.}
    owner=${owner%%.*}
    [ -d "/proc/$owner" ] || rm -rf "$left"
done

folder=$(mktemp -d "$ram/pawtrail-tests.$$.XXXXXX") || exec "$@"
trap 'rm -rf "$folder"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
TMPDIR=$folder
export TMPDIR
"$@"
status=$?
rm -rf "$folder"
trap - EXIT INT TERM HUP
# A suite that a signal ended ends its runner the same way, as ctest reports
# it ("SegFault", "Subprocess aborted").
if [ "$status" -gt 128 ] && [ "$status" -lt 160 ]; then
    kill -$((status - 128)) $$
fi
exit "$status"
