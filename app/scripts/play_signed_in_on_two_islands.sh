#!/bin/sh
# A player signs in from the settings, and on the next run, signed in again at start, plays on the home
# island and travels to island 1 and back; a second device then takes the cloud copy and finds the same
# islands and the same amounts.
# Usage: play_signed_in_on_two_islands.sh ISLE ISLE_MAKE_SAVE CLOUD_ROOT WORK_DIR
set -eu
isle=$1 make=$2 root=$3 work=$4
scripts=$(dirname "$0")
play() {
  "$isle" --cloud "$root" --cloud-account kim --seconds 240 --no-sleep --accept-privacy --data "$work/$1" \
          --tap-script "$scripts/$2" | tee "$work/$3"
}
"$make" "$work/A" --island-1-open
"$make" "$work/B"
play A sign_in_first_device.tap signed-in.log
play A play_signed_in_on_two_islands.tap played.log
play B sign_in_take_the_cloud_copy.tap took.log
play B look_at_the_cloud_copy.tap looked.log
# The last island lines and amounts the player saw on the first device, and what the second finds.
seen() { grep -o "$1" "$work/$2" | tail -n 1; }
for what in 'island 0 loaded: .*' 'island 1 loaded: .*' 'item m_01 [0-9]*' 'item ss_001 [0-9]*'; do
  a=$(seen "$what" played.log) b=$(seen "$what" looked.log)
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "the cloud copy differs: '$a' on the first device, '$b' from the cloud" >&2
    exit 1
  fi
done
echo "the cloud copy holds what the first device played"
