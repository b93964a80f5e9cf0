# Saved hard and survive runs: their dialogs and sounds; no continue button.
. "$(dirname "$0")/lib.sh"
saved_run hardmode.txt
saved_run playerDataSurvive.txt
play dialogs.txt
