# The daily gift of a returning player: on the first start of a day only.
. "$(dirname "$0")/lib.sh"
# The first start makes the player; the balance makes the next one returning.
play daily_first.txt --clock 2026-03-05T09:00:00
play daily_gift.txt --clock 2026-03-05T09:30:00
play no_gift.txt --clock 2026-03-05T18:00:00
play daily_gift.txt --clock 2026-03-06T08:00:00
