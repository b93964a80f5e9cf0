# Trade mode costs 2 fatesand: refused at 1.9, allowed at exactly 2.
. "$(dirname "$0")/lib.sh"
win_mark 1
play trade_refused.txt
fresh
win_mark 1
play trade_allowed.txt
