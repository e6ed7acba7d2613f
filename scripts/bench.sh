#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks in Release mode and prints their figures.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh bench
exec bench/run.sh "$@"
