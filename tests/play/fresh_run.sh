#!/bin/sh
# Usage: fresh_run.sh DATA_DIR COMMAND...  — empties the data folder, then runs the command.
dir=$1
shift
rm -rf "$dir"
exec "$@"
