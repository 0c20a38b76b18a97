#!/usr/bin/env bash
# scripts/check-docs against documents with one known fault each: every fault
# is reported with its line, and a clean document passes. $1: the game.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:?usage: check_docs_test.sh path/to/dronehouse}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fence='```'

cat >"$tmp/good.md" <<DOC
# Good
Run \`dronehouse --headless --demo\`; see \`content/input.yaml\`.

${fence}sh
dronehouse settings set dust_Level5 int 1
dronehouse settings get dust_Level5
${fence}

${fence}sh no-ci
cmake --preset release && cmake --build --preset release --target dronehouse
build/release/dronehouse --fullscreen
${fence}

${fence}timeline GamePlayUpDateWorking
10  axis Vertical 1
20  press /Canvas/DropButton
${fence}

${fence}text
just words
${fence}
DOC
out=$(python3 "$root/scripts/check-docs" --game "$game" "$tmp/good.md" 2>&1) || { echo "FAIL: a clean document failed:"; echo "$out"; exit 1; }

cat >"$tmp/bad.md" <<DOC
# Bad
Try \`dronehouse --no-such-flag\` and read \`docs/missing.md\`.

${fence}
unmarked
${fence}

${fence}sh no-ci
build/release/dronehouse --frames 10 --bogus
cmake --preset nightly
${fence}

${fence}sh
dronehouse settings get NeverStored --data-dir
${fence}

${fence}timeline GamePlayUpDateWorking
5  press "/Canvas/Drop Button"
${fence}

${fence}text
12  press /Canvas/DropButton
${fence}
DOC
out=$(python3 "$root/scripts/check-docs" --game "$game" "$tmp/bad.md" 2>&1)
rc=$?
[ $rc -eq 1 ] || { echo "FAIL: exit $rc for a faulty document"; echo "$out"; exit 1; }
expect() {
  grep -qF -- "$1" <<<"$out" || { echo "FAIL: no report of: $1"; echo "--- output:"; echo "$out"; exit 1; }
}
expect "bad.md:2: --no-such-flag is not an option of dronehouse"
expect "bad.md:2: \`docs/missing.md\` names a file or folder that is not there"
expect "bad.md:4: fenced block without a kind"
expect "bad.md:9: --bogus is not an option of dronehouse"
expect "bad.md:10: cmake: no configurePreset 'nightly'"
expect "bad.md:14: 'dronehouse settings get NeverStored --data-dir' exited"
expect "bad.md:17: 'dronehouse --headless --scene GamePlayUpDateWorking"
expect "no widget to press at '/Canvas/Drop Button'"
expect "bad.md:22: a timeline line in a 'text' block"
echo "check-docs: ok"
