# The outside links hide while their addresses are not set (the shipped
# settings set none) and show once a --settings file sets them.
. "$(dirname "$0")/lib.sh"
# The first start makes the player; the balance makes the next one
# returning, who is offered more games when there is an address for them.
play links_unset.txt --clock 2026-03-05T09:00:00
cat > "$data/links.json" <<'JSON'
{"storePage": "https://store.example/castaway", "moreGamesPage": "https://games.example",
 "feedbackMail": "mailto:team@castaway.example", "website": "https://castaway.example"}
JSON
play links_set.txt --clock 2026-03-05T09:30:00 --settings "$data/links.json"
play links_unset.txt --clock 2026-03-05T18:00:00
