#!/bin/sh
# Recording stand-in for xdg-email, xdg-mime and sendmail: a test links it under those names into
# a folder put first on PATH. It records its arguments (NUL-separated) and standard input into
# $VEK_STANDIN_DIR/<name>.argv and .stdin, copies the file after --attach to <name>.attached (so
# the test sees what existed while it ran), prints <name>.stdout and <name>.stderr when there are
# any, and exits with the status in <name>.exit (0 when that file is missing).
name=${0##*/}
dir=${VEK_STANDIN_DIR:?VEK_STANDIN_DIR is not set}
PATH=/usr/bin:/bin
export PATH

printf '%s\0' "$@" > "$dir/$name.argv"
cat > "$dir/$name.stdin"
previous=
for arg in "$@"; do
    if [ "$previous" = "--attach" ]; then
        cp -p -- "$arg" "$dir/$name.attached" || echo missing > "$dir/$name.attached-missing"
    fi
    previous=$arg
done
if [ -f "$dir/$name.stdout" ]; then
    cat "$dir/$name.stdout"
fi
if [ -f "$dir/$name.stderr" ]; then
    cat "$dir/$name.stderr" >&2
fi
status=0
if [ -f "$dir/$name.exit" ]; then
    status=$(cat "$dir/$name.exit")
fi
exit "$status"
