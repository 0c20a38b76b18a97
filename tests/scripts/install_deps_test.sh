#!/usr/bin/env bash
# scripts/install-deps against a stand-in package manager: one package is
# missing and another install holds the lock for the first two tries. It must
# wait, then install exactly the missing package and say so.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
cat >"$tmp/bin/dpkg-query" <<'S'
#!/usr/bin/env bash
# Every package is installed but python3.
[ "${@: -1}" = python3 ] && exit 1
printf 'install ok installed'
S
cat >"$tmp/bin/id" <<'S'
#!/usr/bin/env bash
echo 0
S
cat >"$tmp/bin/apt-get" <<S
#!/usr/bin/env bash
echo "\$*" >>"$tmp/calls"
n=\$(wc -l <"$tmp/calls")
if [ "\$n" -le 2 ]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  exit 100
fi
S
cat >"$tmp/bin/sleep" <<'S'
#!/usr/bin/env bash
exit 0
S
chmod +x "$tmp/bin/"*

fail() { echo "FAIL: $*"; echo "--- output:"; cat "$tmp/out"; echo "--- apt-get calls:"; cat "$tmp/calls" 2>/dev/null; exit 1; }

PATH="$tmp/bin:$PATH" "$root/scripts/install-deps" >"$tmp/out" 2>&1 || fail "install-deps exited $?"
grep -q "installing 1 package(s): python3" "$tmp/out" || fail "does not say what it installs"
grep -q "waiting" "$tmp/out" || fail "does not say it waits for the lock"
[ "$(wc -l <"$tmp/calls")" -eq 4 ] || fail "expected two locked tries, then update and install"
tail -1 "$tmp/calls" | grep -q "install -y -qq --no-install-recommends python3$" || fail "did not install python3 alone"

# A lock that is never released ends with a clear message, not a hang.
rm "$tmp/calls"
sed -i 's/-le 2/-le 1000/' "$tmp/bin/apt-get"
if DH_APT_LOCK_WAIT=0 PATH="$tmp/bin:$PATH" "$root/scripts/install-deps" >"$tmp/out" 2>&1; then
  fail "succeeded with the lock held"
fi
grep -q "stayed locked" "$tmp/out" || fail "no message for a lock that stays held"

# Any other failure is not waited for.
rm "$tmp/calls"
printf '#!/usr/bin/env bash\necho "E: Unable to locate package python3" >&2\nexit 100\n' >"$tmp/bin/apt-get"
if PATH="$tmp/bin:$PATH" "$root/scripts/install-deps" >"$tmp/out" 2>&1; then fail "succeeded after apt-get failed"; fi
grep -q "waiting" "$tmp/out" && fail "waited on an error that is not a lock"
echo "install-deps: ok"
