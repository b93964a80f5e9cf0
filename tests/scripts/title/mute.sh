# The sound toggle, muted and back.
. "$(dirname "$0")/lib.sh"
play mute.txt
