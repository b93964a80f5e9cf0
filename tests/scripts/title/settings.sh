# The settings panel: Japanese and back, kept from one start to the next.
. "$(dirname "$0")/lib.sh"
play settings_japanese.txt
play settings_back.txt
play settings_english.txt
