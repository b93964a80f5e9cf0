# The continue button shows for a saved normal run only.
. "$(dirname "$0")/lib.sh"
saved_run hardmode.txt
play continue_hidden.txt
rm "$data/files/hardmode.txt"
saved_run playerDataSurvive.txt
play continue_hidden.txt
saved_run playerData.txt
play continue_shown.txt
