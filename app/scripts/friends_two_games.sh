#!/bin/sh
# Two games on one isle-cloud: Bob signs in and reads out his id, a third player likes his farm, Ann finds
# him by that id, follows, visits and likes him and goes home; Bob, who heard of both, follows her back and
# visits her; at his next start his card still counts them. Then the third player reports what the documents hold, and the folders keep no visited files.
# Usage: friends_two_games.sh ISLE ISLE_MAKE_SAVE ISLE_SOCIAL_PEERS CLOUD_ROOT WORK_DIR
set -eu
isle=$1 make=$2 peers=$3 root=$4 work=$5
scripts=$(dirname "$0")
"$make" --social-unlocked "$work/A" > /dev/null
"$make" --social-unlocked "$work/B" > /dev/null
# Bob plays at the speed of his clock: his waits are for Ann's game.
"$isle" --cloud "$root" --cloud-account Bob --seconds 400 --accept-privacy --data "$work/B" \
        --tap-script "$scripts/friends_bob_waits_for_ann.tap" > "$work/bob.log" 2>&1 &
bob=$!
id=
for _ in $(seq 1 600); do
  id=$(sed -n 's/.*text UI\/FriendUI\/Popup\/Social\/TextAccountId "\([0-9A-Z]*\)".*/\1/p' "$work/bob.log" | head -n 1)
  [ -n "$id" ] && break
  kill -0 $bob 2>/dev/null || break
  sleep 0.5
done
[ -n "$id" ] || { cat "$work/bob.log"; echo "friends_two_games: Bob never showed his id" >&2; exit 1; }
"$peers" --cloud "$root" --like-account Bob
sed "s/@BOB_ID@/$id/" "$scripts/friends_ann_follows_bob.tap" > "$work/ann.tap"
"$isle" --cloud "$root" --cloud-account Ann --seconds 300 --no-sleep --accept-privacy --data "$work/A" \
        --tap-script "$work/ann.tap" || { wait $bob || true; cat "$work/bob.log"; exit 1; }
wait $bob || { cat "$work/bob.log"; exit 1; }
cat "$work/bob.log"
"$isle" --cloud "$root" --cloud-account Bob --seconds 120 --no-sleep --accept-privacy --data "$work/B" \
        --tap-script "$scripts/friends_bob_next_start.tap"
"$peers" --cloud "$root" --report Ann Bob
left=$(find "$work/A" "$work/B" -name friend_data.dat -o -name 'FRIEND_MAP_*' | wc -l)
echo "friends_two_games: visited files left: $left"
