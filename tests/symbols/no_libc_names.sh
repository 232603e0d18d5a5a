#!/usr/bin/env bash
# Fails when an executable defines a global symbol that the C library it loads also
# defines. Such a symbol (a global variable named poll, sync, ...) silently takes the
# library function's place for every caller in the process, sanitizer interceptors and
# Qt's event loop included.
set -euo pipefail
status=0
for exe in "$@"; do
    libc=$(ldd "$exe" | awk '/libc\.so/ && !found {print $3; found = 1}')
    if [ -z "$libc" ]; then
        echo "$exe: no C library among its dependencies" >&2
        exit 1
    fi
    ours=$(nm --defined-only "$exe" | awk '$2 ~ /[A-Z]/ && $3 !~ /^_Z/ {print $3}' | sort -u)
    theirs=$(nm -D --defined-only "$libc" | awk '{sub(/@.*/, "", $3); print $3}' | sort -u)
    clash=$(comm -12 <(echo "$ours") <(echo "$theirs"))
    if [ -n "$clash" ]; then
        echo "$exe defines names of $libc:" $clash >&2
        status=1
    else
        echo "$exe: $(echo "$ours" | wc -l) unmangled global symbols, none named like a C library symbol"
    fi
done
exit $status
