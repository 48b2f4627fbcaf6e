#!/usr/bin/env bash
# The manual pages as installed (version filled in): groff reads them without one warning at
# the usual widths, and man renders each to a page that names its program.
set -uo pipefail
status=0
for page in "$@"; do
  name=$(basename "$page" .1.in)
  for width in 80 100; do
    warnings=$(groff -man -ww -z -rLL=${width}n "$page" 2>&1)
    if [ -n "$warnings" ]; then
      echo "groff warns on $name at $width columns:"
      echo "$warnings"
      status=1
    fi
  done
  rendered=$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)
  if [ -n "$rendered" ]; then
    echo "man -l complains on $name: $rendered"
    status=1
  fi
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^NAME"; then
    echo "man -l renders no NAME section for $name"
    status=1
  fi
  if grep -q "@VERSION@" "$page"; then
    echo "$name still holds @VERSION@"
    status=1
  fi
done
exit $status
