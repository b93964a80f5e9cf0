#include <cstdio>

#include "platform/game_context.h"

int main() {
  castaway::game();
  std::puts("Castaway " CASTAWAY_VERSION);
  return 0;
}
