// Linked after the module's own code (--post-js): the pace of emscripten's
// OpenAL. It hands the sound that plays to Web Audio from a timer, which by
// default runs every 25 ms and schedules 100 ms ahead, so a tab whose music
// plays wakes forty times a second. Every 100 ms, scheduling 300 ms ahead,
// it wakes a quarter as often and rides out a longer busy moment of the page
// (a 200 ms task no longer starves the music). A clip that starts or stops
// is handed over at once either way, and volumes change at once.
AL.QUEUE_INTERVAL = 100;
AL.QUEUE_LOOKAHEAD = 0.3;
