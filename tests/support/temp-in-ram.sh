#!/bin/sh
# Runs a suite with a temporary folder of its own (TMPDIR: its homes, its
# databases, its own files, and those of the wrappers and helpers it runs):
# on a RAM-backed file system, where the machine has one with room for every
# suite at once at `ctest --parallel $(nproc)`; else in the disk's temporary
# folder (where TMPDIR points, /tmp without it). A suite that saves a
# database many times then waits for no disk: beside a machine's disk
# writers (scripts/busy-machine) it takes about as long as on an idle
# machine.
#
#   [PAWTRAIL_RAM_TEMP=FOLDER PAWTRAIL_RAM_TEMP_MB=N] temp-in-ram.sh COMMAND [ARG...]
#
# FOLDER is the RAM-backed file system (/dev/shm), N the megabytes one suite
# may need at most there: it is used when it is a tmpfs with N times the
# number of processors free. Without FOLDER (a suite that stays on the disk,
# ON_DISK) the folder is on the disk. The folder goes when the suite ends;
# one that a killed run left (its owner's process is gone) goes at the next
# start, in either place.
ram=${PAWTRAIL_RAM_TEMP:-}
need_mb=${PAWTRAIL_RAM_TEMP_MB:-0}
disk=${TMPDIR:-/tmp}

inRam() {
    [ -n "$ram" ] && [ -d "$ram" ] && [ -w "$ram" ] || return 1
    case $(stat -f -c %T "$ram" 2>/dev/null) in
    tmpfs | ramfs) ;;
    *) return 1 ;;
    esac
    free_kb=$(df -Pk "$ram" 2>/dev/null | awk 'NR == 2 { print $4 }')
    [ -n "$free_kb" ] && [ "$free_kb" -ge $((need_mb * 1024 * $(nproc))) ]
}

if inRam; then
    base=$ram
else
    base=$disk
fi

# Only folders of this user with a name of this script's shape go, and only
# when the process that made them is gone: the folders of suites running
# beside this one stay.
for place in "$ram" "$disk"; do
    [ -n "$place" ] || continue
    for left in "$place"/pawtrail-tests.*; do
        [ -d "$left" ] && [ -O "$left" ] || continue
        owner=${left#"$place"/pawtrail-tests.}
        owner=${owner%%.*}
        case $owner in
        '' | *[!0-9]*) continue ;;
        esac
        [ -d "/proc/$owner" ] || rm -rf "$left"
    done
done

folder=$(mktemp -d "$base/pawtrail-tests.$$.XXXXXX") || exec "$@"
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
