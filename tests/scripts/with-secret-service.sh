#!/usr/bin/env bash
# Runs a command with a desktop Secret Service of its own: a private D-Bus
# session bus, GNOME Keyring unlocked with a test password, and a throw-away
# HOME and XDG folders, so that the keyring of whoever runs the tests is
# never touched. The command sees QNV_TEST_SECRET_SERVICE=1.
#
#   tests/scripts/with-secret-service.sh COMMAND [ARG...]
#
# Fails with a message (status 2), never hangs, when the keyring cannot be
# started: the tools are missing (scripts/install-deps.sh installs them),
# the daemon does not start or does not take the service's name in time.
set -uo pipefail

for tool in dbus-run-session dbus-send gnome-keyring-daemon timeout; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-secret-service: $tool is missing (scripts/install-deps.sh installs it)" >&2
    exit 2
  fi
done

root=$(mktemp -d "${TMPDIR:-/tmp}/qnv-secret-service.XXXXXX") || exit 2
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/home" "$root/data" "$root/config" "$root/cache" "$root/runtime"
chmod 700 "$root" "$root/runtime"
export HOME="$root/home" XDG_DATA_HOME="$root/data" XDG_CONFIG_HOME="$root/config" \
       XDG_CACHE_HOME="$root/cache" XDG_RUNTIME_DIR="$root/runtime" QNV_TEST_SECRET_SERVICE=1
unset DBUS_SESSION_BUS_ADDRESS GNOME_KEYRING_CONTROL

# Inside the private session: unlock the keyring (its password comes on
# stdin), wait until the Secret Service's name is taken, run the command.
inner='
  if ! started=$(printf "%s" "qnv-test-keyring" | timeout 30 gnome-keyring-daemon --unlock --components=secrets); then
    echo "with-secret-service: gnome-keyring-daemon did not start" >&2
    exit 2
  fi
  eval "$started"
  export GNOME_KEYRING_CONTROL
  owned() {
    timeout 5 dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"
  }
  tries=0
  until owned; do
    tries=$((tries + 1))
    if [ "$tries" -ge 100 ]; then
      echo "with-secret-service: the keyring did not take org.freedesktop.secrets" >&2
      exit 2
    fi
    sleep 0.1
  done
  "$@"
'
dbus-run-session -- bash -c "$inner" with-secret-service "$@"
