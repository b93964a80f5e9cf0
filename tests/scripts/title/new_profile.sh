# A new player's first start: no daily gift, no fate gear button.
. "$(dirname "$0")/lib.sh"
play new_profile.txt
