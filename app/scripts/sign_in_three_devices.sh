#!/bin/sh
# Three devices of one player on one isle-cloud, signed in with one Google account: the first uploads
# its save, the second takes it in the chooser and starts again on it, the third closes the chooser.
# Usage: sign_in_three_devices.sh ISLE ISLE_MAKE_SAVE CLOUD_ROOT WORK_DIR
set -eu
isle=$1 make=$2 root=$3 work=$4
scripts=$(dirname "$0")
play() {
  "$isle" --cloud "$root" --cloud-account kim --seconds 240 --no-sleep --accept-privacy --data "$work/$1" \
          --tap-script "$scripts/$2"
}
"$make" "$work/A" --level 9
"$make" "$work/B"
"$make" "$work/C" --level 4
play A sign_in_first_device.tap
play B sign_in_take_the_cloud_copy.tap
play C sign_in_close_the_chooser.tap
play B sign_in_after_taking_the_cloud_copy.tap
