#!/usr/bin/env bash
# under_xvfb.sh TOOLS_DIR PROGRAM.exe [ARGS...]: runs a test program of the Windows build under wine
# on an Xvfb display of its own, and passes on its exit status.
set -euo pipefail
tools=$1
shift
source "$(dirname "$0")/../support/xvfb_lib.sh"
start_test
"$tools/wine-run" --fresh "$@"
